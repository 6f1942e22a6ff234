#pragma once

// The command handlers the opcode tables name; each takes the current stack slot and returns true
// only when it moved the slot itself.

#include "orro/interpreter/DisplayCommand.h"

#include <cstdint>

namespace Orro {

class Interpreter;

namespace Detail {

// The interpreter of the running list.
Interpreter& Running();
// Makes an interpreter the handlers' one for a scope (a run, or a pass that runs some handlers
// outside a run); the previous one comes back at its end.
class RunningScope {
  public:
    explicit RunningScope(Interpreter* running);
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    Interpreter* mPrevious;
};
// Prints the commands at -6..+2 around cmd, one line each in lineFormat ("%+d", w0, w1); never
// reads before the start of the current list or past its end.
void DumpContext(const DisplayCommand* cmd, const char* lineFormat, bool lowWordOnly);

} // namespace Detail

namespace Handlers {

#define ORRO_HANDLER(name) bool name(DisplayCommand** slot)

// Extension commands.
ORRO_HANDLER(SetTextureImage);
ORRO_HANDLER(SetTextureImageHash);
ORRO_HANDLER(Framebuffer);
ORRO_HANDLER(ReadFramebuffer);
ORRO_HANDLER(VtxFilePath);
ORRO_HANDLER(Tri1Tesh);
ORRO_HANDLER(DlFilePath);
ORRO_HANDLER(PushCd);
ORRO_HANDLER(MtxFilePath);
ORRO_HANDLER(DlHash);
ORRO_HANDLER(VtxHash);
ORRO_HANDLER(Marker);
ORRO_HANDLER(InvalTexCache);
ORRO_HANDLER(BranchZTesh);
ORRO_HANDLER(MtxHash);
ORRO_HANDLER(TexRectWide);
ORRO_HANDLER(FillWideRect);
ORRO_HANDLER(SetGrayscale);
ORRO_HANDLER(ExtraGeometryMode);
ORRO_HANDLER(ImageRect);
ORRO_HANDLER(DlIndex);
ORRO_HANDLER(RegBlendedTex);
ORRO_HANDLER(SetIntensity);
ORRO_HANDLER(MoveMemHash);
ORRO_HANDLER(PushShader);
ORRO_HANDLER(PopShader);
ORRO_HANDLER(LoadBlockWide);
ORRO_HANDLER(VtxWide);
ORRO_HANDLER(Tri1Wide);

// Display-processor commands.
ORRO_HANDLER(SetTileSizeInterp);
ORRO_HANDLER(SetTargetInterpIndex);
ORRO_HANDLER(SetTileSizeLerp);
ORRO_HANDLER(TexRect);
ORRO_HANDLER(NoEffect);
ORRO_HANDLER(SetKeyGB);
ORRO_HANDLER(SetKeyR);
ORRO_HANDLER(SetConvert);
ORRO_HANDLER(SetScissor);
ORRO_HANDLER(SetPrimDepth);
ORRO_HANDLER(SetOtherMode);
ORRO_HANDLER(LoadTlut);
ORRO_HANDLER(SetTileSize);
ORRO_HANDLER(LoadBlock);
ORRO_HANDLER(LoadTile);
ORRO_HANDLER(SetTile);
ORRO_HANDLER(FillRect);
ORRO_HANDLER(SetFillColor);
ORRO_HANDLER(SetFogColor);
ORRO_HANDLER(SetBlendColor);
ORRO_HANDLER(SetPrimColor);
ORRO_HANDLER(SetEnvColor);
ORRO_HANDLER(SetCombine);
ORRO_HANDLER(SetZImg);
ORRO_HANDLER(SetCImg);

// Default microcode.
ORRO_HANDLER(Noop);
ORRO_HANDLER(Vtx);
ORRO_HANDLER(ModifyVtx);
ORRO_HANDLER(Tri2);
ORRO_HANDLER(Texture);
ORRO_HANDLER(PopMtx);
ORRO_HANDLER(GeometryMode);
ORRO_HANDLER(Mtx);
ORRO_HANDLER(MoveWord);
ORRO_HANDLER(MoveMem);
ORRO_HANDLER(Dl);
ORRO_HANDLER(EndDl);
ORRO_HANDLER(SetOtherModeL);
ORRO_HANDLER(SetOtherModeH);

// Microcodes 0-3.
ORRO_HANDLER(MtxLegacy);
ORRO_HANDLER(PopMemLegacy);
ORRO_HANDLER(VtxLegacy01);
ORRO_HANDLER(VtxLegacy23);
ORRO_HANDLER(QuadLegacy23);
ORRO_HANDLER(ClearGeometryMode);
ORRO_HANDLER(SetGeometryMode);
ORRO_HANDLER(SetOtherModeLLegacy);
ORRO_HANDLER(SetOtherModeHLegacy);
ORRO_HANDLER(TextureLegacy);
ORRO_HANDLER(MoveWordLegacy);
ORRO_HANDLER(PopMtxLegacy);
ORRO_HANDLER(Tri1Legacy01);
ORRO_HANDLER(Tri1Legacy23);

// Backgrounds and objects.
ORRO_HANDLER(ObjRectangle);
ORRO_HANDLER(Bg1Cyc);
ORRO_HANDLER(BgCopy);

#undef ORRO_HANDLER

// The handlers' once-printed dumps and messages (tests only).
void ResetHandlerDiagnosticsForTests();

} // namespace Handlers
} // namespace Orro
