#pragma once

// What the model views and the portrait sets share.

#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"

#include "port/runtime/GameRecords.h"

#include <cstdint>

namespace Game {

// The camera tree of a geometry list, built in a temporary arena that takes all free heap memory
// and is shrunk to what it used; the object the list's capture callback remembered (in captured)
// goes to object. The tree's first child, its camera, gets the viewport and the perspective.
SceneNode* BuildCameraTree(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, SceneObject** object, SceneObject** captured);
// The two commands that close a background a callback drew, before the depth clear.
void PutBackgroundEnd();
// The loader's current model attached to the object for the species, with its pattern value and
// animation 1; the object is marked as showing it.
void AttachLoaderModel(SceneObject* object, ModelLoader* loader, std::int32_t species, std::int32_t pattern);
// Whether the creature is drawn with its alternate colouring (the port's choice, else the game's).
std::int32_t HueIsShiny(const MonRecord* record);
void ResetPortraitsForTests();

} // namespace Game
