#pragma once

/* The move commands that raise the attacker's or lower the defender's stages, report the result,
 * and the three special stage commands. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The attacker's own stage: one handler per stat and amount (attack and defence by one are
 * Battle_RaiseOwnAttack and Battle_RaiseOwnDefence). */
void MoveCmd_RaiseAttack2(void);
void MoveCmd_RaiseDefence2(void);
void MoveCmd_RaiseSpeed1(void);
void MoveCmd_RaiseSpeed2(void);
void MoveCmd_RaiseSpecialAttack1(void);
void MoveCmd_RaiseSpecialAttack2(void);
void MoveCmd_RaiseSpecialDefence1(void);
void MoveCmd_RaiseSpecialDefence2(void);
void MoveCmd_RaiseAccuracy1(void);
void MoveCmd_RaiseAccuracy2(void);
void MoveCmd_RaiseEvasion1(void);
void MoveCmd_RaiseEvasion2(void);
/* The attacker's stage `stat` by `amount`, with the result in the move context. */
void Battle_RaiseOwnStat(int32_t stat, int32_t amount);

/* The defender's stage. */
void MoveCmd_LowerAttack1(void);
void MoveCmd_LowerAttack2(void);
void MoveCmd_LowerDefence1(void);
void MoveCmd_LowerDefence2(void);
void MoveCmd_LowerSpeed1(void);
void MoveCmd_LowerSpeed2(void);
void MoveCmd_LowerSpecialAttack1(void);
void MoveCmd_LowerSpecialAttack2(void);
void MoveCmd_LowerSpecialDefence1(void);
void MoveCmd_LowerSpecialDefence2(void);
void MoveCmd_LowerAccuracy1(void);
void MoveCmd_LowerAccuracy2(void);
void MoveCmd_LowerEvasion1(void);
void MoveCmd_LowerEvasion2(void);

void MoveCmd_ShowStatRaise(void);
void MoveCmd_ShowStatRaiseOrAttach(void);
void MoveCmd_ShowStatRaiseFailure(void);
void MoveCmd_ShowStatDrop(void);
void MoveCmd_ShowStatDropSecondary(void);
void MoveCmd_ShowStatDropFailure(void);

void MoveCmd_MaxAttackForHalfHp(void);
void MoveCmd_CopyStages(void);
void MoveCmd_RaiseAllStats(void);

#ifdef __cplusplus
}
#endif
