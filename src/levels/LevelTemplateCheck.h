#pragma once
// Checks that a level template can be played: its root carries a MovePath whose PlayerPath names a
// path with at least one point and a positive length. Template files are built once into a scratch
// scene (without hooks) and remembered once they passed.

#include <string>

#include "platform/assets/Template.h"

// Throws hole::LoadError naming the template's file (or `sceneFile` for a template object of the
// scene) and object; `context` says who lists it.
void CheckLevelTemplate(const hole::TemplateRef& level, const std::string& sceneFile,
                        const std::string& context);
