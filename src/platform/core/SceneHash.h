#pragma once
// A fingerprint of a scene's transforms, for comparing runs bit for bit (replays, builds).
//
// Every object that is not destroyed, roots in the scene's order and each subtree depth first,
// adds its name, its number of children and the exact bits of its local position, rotation
// (quaternion x, y, z, w) and scale. Two scenes hash the same only when they hold the same tree
// with the same float values; a difference of one bit anywhere shows.

namespace hole {

class Fnv1a;
class Scene;

// Feeds the scene's transforms into `hash` (call it once per moment that should count).
void HashSceneTransforms(const Scene& scene, Fnv1a& hash);

}  // namespace hole
