// The mini-games' objects without their data: a missing model's stand-in shows the object, whose
// callback then runs without a scene tree as the drawing would run it, while an object the game
// took its model from stays passed over; a missing animation counts as at its end.

#include "game/fragments/minigame_library/MgObjects.h"

#include "game/graphics/Animation.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

int sCalls = 0;

int32_t CountCall(int32_t event, SceneNode* /*node*/) {
    sCalls += event == 2 ? 1 : 0;
    return 0;
}

TEST(MgObjects, AnObjectShownWithoutItsModelRunsItsCallbackAndAHiddenOneDoesNot) {
    SceneNode group{};
    SceneGroup_Create(nullptr, &group);
    SceneObject shown{}, hidden{};
    Obj_InitInGroup(&shown, &group);
    Obj_InitInGroup(&hidden, &group);
    for (SceneObject* o : {&shown, &hidden}) {
        o->node.callback = &CountCall;
        MgObj_AttachModel(o, nullptr);
        EXPECT_NE(o->node.flags & SCENE_NODE_ACTIVE, 0) << "the stand-in shows it";
        EXPECT_NE(o->node.firstChild, nullptr);
    }
    Obj_DetachModel(&hidden);
    sCalls = 0;
    MgObj_CallDrawCallback(&shown);
    MgObj_CallDrawCallback(&hidden);
    EXPECT_EQ(sCalls, 1);

    // No animation: at its end, whatever the animation asked for.
    Obj_SetAnimation(&shown, 3);
    EXPECT_EQ(MgObj_IsAnimDone(&shown), 1);
    EXPECT_EQ(MgObj_IsAnimDone(&hidden), 1);
}

} // namespace
