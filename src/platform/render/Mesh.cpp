/*
 * Generates the built-in shapes as vertex and index lists and picks how coarse a version to draw
 * for a given size on screen. The makers set outward normals but need not care about winding,
 * since each shape passes through Shared, which corrects it before the mesh is handed out as
 * const. Each public getter builds its shape on the first call and returns the same pointer from
 * then on. Scene files reach the getters by name through Builtin.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace hole {
namespace {

std::uint64_t NextMeshId() {
    // Starts at 1, so an id of 0 can stand for no mesh.
    static std::uint64_t next = 1;
    return next++;
}

constexpr float kPi = std::numbers::pi_v<float>;

// A rectangle centred at `centre` facing `normal`, spanning ±halfU along `u` and ±halfV along `v`.
void AddFace(Mesh& mesh, Vector3 centre, Vector3 normal, Vector3 u, Vector3 v, float halfU, float halfV) {
    // Taken before the corners are added, so the indices point at this face's own vertices: a
    // cube's second face has base 4 and indices 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector3 corners[4] = {centre - u * halfU - v * halfV, centre + u * halfU - v * halfV,
                                centre + u * halfU + v * halfV, centre - u * halfU + v * halfV};
    const Vector2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) mesh.vertices.push_back({corners[i], normal, uvs[i], Color::White()});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    // Faces share no vertices, because each corner needs a different normal per face: 24 vertices
    // in all. Opposite faces use the same u and v axes, so one of each pair winds the wrong way
    // until FixWinding.
    const Vector3 x = Vector3::Right(), y = Vector3::Up(), z = Vector3::Forward();
    AddFace(*mesh, x * 0.5f, x, z, y, 0.5f, 0.5f);
    AddFace(*mesh, -x * 0.5f, -x, z, y, 0.5f, 0.5f);
    AddFace(*mesh, y * 0.5f, y, x, z, 0.5f, 0.5f);
    AddFace(*mesh, -y * 0.5f, -y, x, z, 0.5f, 0.5f);
    AddFace(*mesh, z * 0.5f, z, x, y, 0.5f, 0.5f);
    AddFace(*mesh, -z * 0.5f, -z, x, y, 0.5f, 0.5f);
    return mesh;
}

// A sphere of `segments` steps around and half as many rings from pole to pole.
std::shared_ptr<Mesh> MakeSphere(int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    // Integer division, so segments should be even and at least 2; 24 steps give 12 rings.
    const int rings = segments / 2;
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        // Runs one step past the full turn: the last vertex repeats the first one's position but
        // has u = 1 instead of 0, so a texture does not run backwards across the seam.
        for (int seg = 0; seg <= segments; ++seg) {
            const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            mesh->vertices.push_back({n * 0.5f,
                                      n,
                                      {static_cast<float>(seg) / static_cast<float>(segments),
                                       1.0f - static_cast<float>(ring) / static_cast<float>(rings)},
                                      Color::White()});
        }
    }
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            // Each row holds segments + 1 vertices, so b lies directly below a. With 24 segments,
            // ring 1 and seg 0 give a = 25 and b = 50, and the triangles 25, 50, 26 and 26, 50,
            // 51.
            const auto a = static_cast<std::uint32_t>(ring * (segments + 1) + seg);
            const auto b = a + static_cast<std::uint32_t>(segments) + 1;
            // The first and last rings meet at a pole, where one of each step's two triangles has
            // no area: those are left out.
            if (ring != 0)
                for (std::uint32_t i : {a, b, a + 1}) mesh->indices.push_back(i);
            if (ring != rings - 1)
                for (std::uint32_t i : {a + 1, b, b + 1}) mesh->indices.push_back(i);
        }
    }
    return mesh;
}

// How far the flat pieces of a sphere of `segments` steps (radius 0.5) sink below the true sphere:
// a piece spans 2π/segments both ways, and its middle lies at cos² of half that from the centre.
float SphereError(int segments) {
    const float half = kPi / static_cast<float>(segments);
    // Uses 1 - cos² = sin². For 8 segments half is 22.5°, which gives about 0.073; for 16 it is
    // about 0.019.
    return 0.5f * std::sin(half) * std::sin(half);
}

// How far the chords of a circle of radius 0.5 cut in `segments` steps fall inside it.
float CircleError(int segments) {
    // The middle of a chord lies at 0.5 times the cosine of half its angle from the centre; 16
    // segments give about 0.0096.
    return 0.5f * (1.0f - std::cos(kPi / static_cast<float>(segments)));
}

// A disc of radius 0.5 at height `y` facing `up` (±1), as a fan around its centre.
void AddDisc(Mesh& mesh, float y, float up, int segments) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector3 normal{0.0f, up, 0.0f};
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}, Color::White()});
    for (int seg = 0; seg <= segments; ++seg) {
        const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        mesh.vertices.push_back(
            {{c * 0.5f, y, s * 0.5f}, normal, {0.5f + c * 0.5f, 0.5f + s * 0.5f}, Color::White()});
    }
    for (int seg = 0; seg < segments; ++seg) {
        // Index 0 is the centre and the rim starts at 1. With 8 segments the last triangle is 0,
        // 8, 9, where 9 repeats the position of 1, so no wrap-around is needed.
        for (std::uint32_t i : {0u, static_cast<std::uint32_t>(seg + 1), static_cast<std::uint32_t>(seg + 2)})
            mesh.indices.push_back(centre + i);
    }
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    for (int seg = 0; seg <= segments; ++seg) {
        const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        const Vector3 n{std::cos(phi), 0.0f, std::sin(phi)};
        const float u = static_cast<float>(seg) / static_cast<float>(segments);
        // Vertices go in pairs, bottom at even indices and top at odd ones, so a and a + 1 form
        // one edge of a side piece and a + 2 and a + 3 the next.
        mesh->vertices.push_back({{n.x * 0.5f, -1.0f, n.z * 0.5f}, n, {u, 0.0f}, Color::White()});
        mesh->vertices.push_back({{n.x * 0.5f, 1.0f, n.z * 0.5f}, n, {u, 1.0f}, Color::White()});
    }
    for (int seg = 0; seg < segments; ++seg) {
        const auto a = static_cast<std::uint32_t>(seg * 2);
        for (std::uint32_t i : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) mesh->indices.push_back(i);
    }
    // The caps bring their own rim vertices with vertical normals; sharing the side's radial ones
    // would shade the sharp edge as if it were round.
    AddDisc(*mesh, 1.0f, 1.0f, segments);
    AddDisc(*mesh, -1.0f, -1.0f, segments);
    return mesh;
}

std::shared_ptr<Mesh> MakePlane() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    AddFace(*mesh, Vector3::Zero(), Vector3::Up(), Vector3::Right(), Vector3::Forward(), 5.0f, 5.0f);
    return mesh;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    AddFace(*mesh, Vector3::Zero(), Vector3::Back(), Vector3::Right(), Vector3::Up(), 0.5f, 0.5f);
    return mesh;
}

std::shared_ptr<Mesh> MakeDisc(int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Disc";
    AddDisc(*mesh, 0.0f, 1.0f, segments);
    return mesh;
}

template <class Make>
std::shared_ptr<Mesh> Shared(Make make) {
    std::shared_ptr<Mesh> mesh = make();
    // Has to happen here, while the mesh can still be changed: the getters hand it out as const.
    mesh->FixWinding();
    return mesh;
}

// A round shape made with `segments[0]` steps, carrying the versions made with the rest (coarser).
template <class Make, class Error>
std::shared_ptr<Mesh> SharedRound(Make make, Error error, std::initializer_list<int> segments) {
    std::shared_ptr<Mesh> mesh = Shared([&] { return make(*segments.begin()); });
    // List the segment counts from fine to coarse. ForPixelsPerUnit stops at the first version
    // that strays too far, so the errors must rise along the list.
    for (auto it = segments.begin() + 1; it != segments.end(); ++it)
        mesh->coarser.push_back({Shared([&] { return make(*it); }), error(*it)});
    return mesh;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

void Mesh::FixWinding() {
    // The bound skips an incomplete last triangle and an empty index list.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const MeshVertex& a = vertices[indices[t]];
        const MeshVertex& b = vertices[indices[t + 1]];
        const MeshVertex& c = vertices[indices[t + 2]];
        const Vector3 facing = Vector3::Cross(b.position - a.position, c.position - a.position);
        const Vector3 normal = a.normal + b.normal + c.normal;
        // In our left-handed world a triangle that winds counter-clockwise seen from outside has
        // its edge cross product pointing inwards.
        if (Vector3::Dot(facing, normal) > 0.0f) std::swap(indices[t + 1], indices[t + 2]);
    }
    MarkChanged();
}

std::shared_ptr<const Mesh> Mesh::Cube() {
    // One pointer for the whole run matters beyond saving memory: the scene writer recognises a
    // built-in shape by comparing pointers, so a second cube would be written as null.
    static const std::shared_ptr<const Mesh> mesh = Shared(MakeCube);
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Sphere() {
    static const std::shared_ptr<const Mesh> mesh = SharedRound(MakeSphere, SphereError, {24, 16, 12, 8});
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Cylinder() {
    static const std::shared_ptr<const Mesh> mesh = SharedRound(MakeCylinder, CircleError, {32, 16, 8});
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Plane() {
    static const std::shared_ptr<const Mesh> mesh = Shared(MakePlane);
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Quad() {
    static const std::shared_ptr<const Mesh> mesh = Shared(MakeQuad);
    return mesh;
}
std::shared_ptr<const Mesh> Mesh::Disc() {
    static const std::shared_ptr<const Mesh> mesh = SharedRound(MakeDisc, CircleError, {48, 24, 12});
    return mesh;
}

const std::shared_ptr<const Mesh>& Mesh::ForPixelsPerUnit(const std::shared_ptr<const Mesh>& mesh,
                                                          float pixelsPerUnit) {
    // The result refers to the caller's own pointer or to one inside its mesh, so the argument
    // must not be null and must outlive the result. For the sphere at 20 pixels per unit, the
    // 16-step version strays 0.38 pixels and is taken, the 12-step one 0.67 and ends the search;
    // at 5 pixels per unit even the 8-step one passes with 0.37.
    const std::shared_ptr<const Mesh>* chosen = &mesh;
    for (const Coarser& version : mesh->coarser) {
        // The comparison is false for a NaN, which keeps the finer mesh.
        if (!(version.error * pixelsPerUnit <= kMaxErrorPixels)) break;
        chosen = &version.mesh;
    }
    return *chosen;
}

std::shared_ptr<const Mesh> Mesh::Builtin(std::string_view name) {
    // Matching is exact and case-sensitive, and these names must equal the ones the makers set, or
    // a saved shape would not be found again.
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    if (name == "Disc") return Disc();
    return nullptr;
}

void FieldTraits<MeshRef>::Read(const nlohmann::json& j, MeshRef& v, const LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("a mesh is the name of a built-in shape");
    MeshRef mesh = Mesh::Builtin(j.get<std::string>());
    // An unknown name is reported as an error, not read as null, so a typo does not simply leave
    // an object without its shape.
    if (!mesh) ctx.Fail("no built-in mesh named '" + j.get<std::string>() + "'");
    v = std::move(mesh);
}

}  // namespace hole
