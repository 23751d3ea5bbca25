/*
 * Checks the geometry of paths made of straight segments and quadratic curves: the nearest sample
 * to a position, the next target of a follower, and distances along the path. A point stores its
 * end and its curve helper but not its start, which the caller passes in; a path chains its points
 * by using each end as the start of the next segment. The searches run over a grid of parameters
 * summed up in 32-bit floats, so some results are compared bit for bit. LoadPath goes through the
 * engine, so the creation step that takes the start and flattens the points has run before a test
 * sees the path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "paths/MovePathEditor.h"
#include "paths/RegisterPathTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

using hole::Vector3;
using MovePoint = MovePathEditor::MovePoint;

namespace {

// Grid values as the 32-bit accumulation of 0.01f gives them (a double accumulation gives 0.5 for t_50).
constexpr float kT1 = 0x1.47ae14p-7f;
// The rounding errors drift both ways: this is about 0.25000003, the next about 0.4999998 and the
// last about 0.9999993. As the grid ends below 1, a search at or beyond the end of a segment
// yields kT100 and not 1.
constexpr float kT25 = 0x1.000002p-2f;
constexpr float kT50 = 0x1.fffff2p-2f;
constexpr float kT100 = 0x1.ffffeap-1f;

// Compares the stored bits, which is stricter than ==: 0.0 and -0.0 count as different, and no
// tolerance hides a changed order of additions.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class MovePathEditorTest : public hole::test::EngineFixture {
protected:
    // The JSON names its component by type, so the types have to be registered before LoadPath
    // runs.
    MovePathEditorTest() { RegisterPathTypes(hole::TypeRegistry::Instance()); }

    // A path object at `objectPosition` with the points given in JSON.
    MovePathEditor& LoadPath(const std::string& objectPosition, const std::string& points,
                             bool looped = false) {
        auto created = LoadJson(R"({"objects": [{"id": 1, "name": "Path", "position": )" + objectPosition +
                                R"(, "components": [{"type": "MovePathEditor", "IsLooped": )" +
                                (looped ? "true" : "false") + R"(, "Positions": )" + points + "}]}]}");
        return *created.at(0)->GetComponent<MovePathEditor>();
    }
};

TEST_F(MovePathEditorTest, CurveFormulasClampAndLinearOnesExtrapolate) {
    const Vector3 p0(1, 0, 2), p1(4, 0, 8), p2(9, 0, -3);
    EXPECT_EQ(MovePoint::CalculateBezierPoint(-0.3f, p0, p1, p2), p0);
    EXPECT_EQ(MovePoint::CalculateBezierPoint(1.2f, p0, p1, p2), p2);
    // The straight formula is not clamped: at 2 it gives p0 + 2 × (p1 - p0), which is (7, 0, 14).
    EXPECT_EQ(MovePoint::CalculateLinearBezierPoint(2.0f, p0, p1), p1 * 2.0f - p0);
    // The weights at 0.5 are a quarter, a half and a quarter: x = 0.25 + 2 + 2.25 = 4.5 and z =
    // 0.5 + 4 - 0.75 = 3.75. These numbers are exact in binary, so equality is fair.
    EXPECT_EQ(MovePoint::CalculateBezierPoint(0.5f, p0, p1, p2), Vector3(4.5f, 0, 3.75f));
}

TEST_F(MovePathEditorTest, NearestSampleUsesTheFloatGridBitForBit) {
    const MovePoint straight(Vector3(10, 0, 0));
    const MovePoint curve(Vector3(10, 0, 0), Vector3(5, 0, 5), true);
    const Vector3 start(0, 0, 0);
    struct Case {
        const char* what;
        float result;
        float expected;
    };
    // A sideways offset adds the same amount to the squared distance of every sample on a straight
    // segment, so (2.5, 0, 3) is still nearest to the sample at x = 2.5, a quarter of the way.
    const Case cases[] = {
        {"line, off to the side at a quarter", straight.EvaluateLinearPos(Vector3(2.5f, 0, 3), start), kT25},
        {"line, at the middle", straight.EvaluateLinearPos(Vector3(5, 0, 0), start), kT50},
        {"line, at the end", straight.EvaluateLinearPos(Vector3(10, 0, 0), start), kT100},
        {"line, beyond the end", straight.EvaluateLinearPos(Vector3(25, 0, 1), start), kT100},
        {"line, at the start", straight.EvaluateLinearPos(start, start), 0.0f},
        {"curve, at the end", curve.EvaluatePos(Vector3(10, 0, 0), start), kT100},
        {"curve, beyond the end", curve.EvaluatePos(Vector3(12, 0, -1), start), kT100},
        {"curve, at the start", curve.EvaluatePos(start, start), 0.0f},
        {"dispatch to the curve", curve.EvaluatePosition(Vector3(10, 0, 0), start), kT100},
        // Every sample of a segment of no length is a tie: the lowest parameter is kept.
        {"ties keep the lower parameter", MovePoint(start).EvaluateLinearPos(Vector3(1, 0, 1), start), 0.0f},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameBits(c.result, c.expected)) << c.what << ": " << c.result;
}

TEST_F(MovePathEditorTest, NextPointHeadsAlongCurvesAndToSegmentEnds) {
    const Vector3 start(0, 0, 0);
    const MovePoint curve(Vector3(10, 0, 0), Vector3(5, 0, 5), true);
    const MovePoint straight(Vector3(10, 0, 0));
    // Backwards near the start of a curve the clamp gives exactly the start.
    EXPECT_EQ(curve.GetNextPoint(Vector3(0.1f, 0, 0.1f), start, false), start);
    // The nearest sample is t = 0.99. Adding 0.05 gives 1.04, which the curve formula clamps to 1,
    // so the target is the end itself although the grid stops short of it. The case above mirrors
    // this: 0.01 - 0.05 is clamped to 0.
    EXPECT_EQ(curve.GetNextPoint(Vector3(9.9f, 0, 0.1f), start, true), Vector3(10, 0, 0));
    // Forward in the middle: five grid steps ahead of the nearest sample.
    const Vector3 mid = MovePoint::CalculateBezierPoint(kT50, start, curve.BezierHelper, curve.EndPoint);
    EXPECT_EQ(curve.GetNextPoint(mid, start, true),
              MovePoint::CalculateBezierPoint(kT50 + 0.05f, start, curve.BezierHelper, curve.EndPoint));
    // A straight segment needs no look-ahead: the target is a whole end of it, whatever the
    // position, even one 7 units above the line.
    EXPECT_EQ(straight.GetNextPoint(Vector3(3, 7, 1), start, false), start);
    EXPECT_EQ(straight.GetNextPoint(Vector3(3, 7, 1), start, true), Vector3(10, 0, 0));
}

TEST_F(MovePathEditorTest, DistanceAlongStraightSegments) {
    MovePathEditor& path = LoadPath("[0, 0, 0]", R"([{"EndPoint": [10, 0, 0]}, {"EndPoint": [10, 0, 10]}])");
    EXPECT_FLOAT_EQ(path.GetPathDistance(), 20.0f);
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(0, Vector3(2.5f, 0, 3)), kT25 * 10.0f);
    // The index names the segment the position is on. Segments before it count in full, here 10,
    // and the position adds its nearest sample's share of the current one, about 2.5.
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(1, Vector3(10, 0, 2.5f)), 10.0f + kT25 * 10.0f);
    // Indices outside the list read nothing outside it.
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(5, Vector3(0, 0, 0)), 20.0f);
    // An index past the end counts every segment, 20 in all; a negative one counts none, wherever
    // the position lies.
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(-1, Vector3(10, 0, 10)), 0.0f);
}

TEST_F(MovePathEditorTest, DistanceAlongCurvesIsQuantisedOneStepShort) {
    MovePathEditor& path = LoadPath(
        "[0, 0, 0]",
        R"([{"EndPoint": [4, 0, 0]}, {"EndPoint": [14, 0, 0], "BezierHelper": [9, 0, 6], "IsBezier": true}])");
    const MovePoint& curve = path.Positions[1];
    // The end of the first segment, which is where the curve starts.
    const Vector3 s(4, 0, 0);
    // The part of a curve up to sample n is summed over the samples 0 to n - 1. At the first
    // sample that is a single point with no length, so only the 4 units of the straight segment
    // remain.
    const Vector3 atT1 = MovePoint::CalculateBezierPoint(kT1, s, curve.BezierHelper, curve.EndPoint);
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(1, atT1), 4.0f) << "the first grid step adds nothing";
    EXPECT_FLOAT_EQ(path.GetDistanceFromPoint(1, s), 4.0f);

    const float curveLength = curve.GetPointLenght(s);
    EXPECT_FLOAT_EQ(path.GetPathDistance(), 4.0f + curveLength);
    // At the end the polyline stops at t_99, one grid step short of the length's t_100.
    const Vector3 t99 =
        MovePoint::CalculateBezierPoint(0x1.fae132p-1f, s, curve.BezierHelper, curve.EndPoint);
    const Vector3 t100 = MovePoint::CalculateBezierPoint(kT100, s, curve.BezierHelper, curve.EndPoint);
    // Both sides add up many short chords in a different order, hence a tolerance in place of
    // equality.
    EXPECT_NEAR(path.GetDistanceFromPoint(1, curve.EndPoint),
                4.0f + curveLength - Vector3::Distance(t99, t100), 1e-4f);
    // Code that divides the one by the other must expect a follower standing on the end of a final
    // curve to read slightly less than the whole path.
    EXPECT_LT(path.GetDistanceFromPoint(1, curve.EndPoint), path.GetPathDistance());
}

TEST_F(MovePathEditorTest, CurveWithHelperOnItsEndMeasuresAsAStraightLine) {
    // With the helper on the end the curve is x = 7 × (2t - t²): the samples crowd towards the end
    // but never turn back, so the chords still add up to about 7.
    const MovePoint degenerate(Vector3(7, 0, 0), Vector3(7, 0, 0), true);
    EXPECT_NEAR(degenerate.GetPointLenght(Vector3(0, 0, 0)), 7.0f, 1e-4f);
}

TEST_F(MovePathEditorTest, CreationTakesTheStartAndFlattensPointsOnly) {
    MovePathEditor& path = LoadPath(
        "[1, 2, 3]", R"([{"EndPoint": [5, 9, 3], "BezierHelper": [4, -1, 3], "IsBezier": true}])", true);
    EXPECT_EQ(path.GetStartPosition(), Vector3(1, 2, 3));
    // The points take their height from the object: y = 9 and y = -1 both become 2, the object's
    // own height, while x and z stay as stored.
    EXPECT_EQ(path.Positions[0].EndPoint, Vector3(5, 2, 3));
    EXPECT_EQ(path.Positions[0].BezierHelper, Vector3(4, 2, 3));
    const float looped = path.GetPathDistance();
    path.IsLooped = false;
    EXPECT_EQ(path.GetPathDistance(), looped) << "no closing segment";

    // The start was copied at creation and the points are world coordinates, so moving the object
    // later shifts neither.
    path.transform().SetPosition(Vector3(50, 50, 50));
    EXPECT_EQ(path.GetStartPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(path.Positions[0].EndPoint, Vector3(5, 2, 3));

    path.AddPosition(Vector3(8, 7, 3));
    EXPECT_EQ(path.Positions[1].EndPoint, Vector3(8, 7, 3)) << "added points are not flattened";
    // An added point has its helper on its own end and is not a curve. Setting IsBezier on it
    // later would give a valid curve that follows the straight line.
    EXPECT_EQ(path.Positions[1].BezierHelper, Vector3(8, 7, 3));
    EXPECT_FALSE(path.Positions[1].IsBezier);
}

TEST_F(MovePathEditorTest, EmptyPathHasNoLength) {
    MovePathEditor& path = LoadPath("[0, 0, 0]", "[]");
    EXPECT_EQ(path.GetPathDistance(), 0.0f);
    // Index 0 is already outside an empty list, so this also covers the lookup of a segment that
    // does not exist.
    EXPECT_EQ(path.GetDistanceFromPoint(0, Vector3(1, 0, 0)), 0.0f);
}

// Lengths are kept between queries; every kind of change of the points or the start is measured
// afresh, to the same bits as a path that never measured before.
TEST_F(MovePathEditorTest, KeptLengthsFollowEveryChangeOfThePoints) {
    const std::string points =
        R"([{"EndPoint": [4, 0, 0]}, {"EndPoint": [14, 0, 0], "BezierHelper": [9, 0, 6], "IsBezier": true}])";
    MovePathEditor& path = LoadPath("[0, 0, 0]", points);
    // Builds the reference value: a new path takes over the changed points, then its start, and is
    // measured for the first time, so it cannot hold an older length.
    const auto freshLength = [&](const MovePathEditor& changed) {
        MovePathEditor& fresh = LoadPath("[0, 0, 0]", "[]");
        fresh.Positions = changed.Positions;
        fresh.TakeStartPosition();
        return fresh.GetPathDistance();
    };
    // The changes pile up on one path, so their order matters. The helper has to move while the
    // point is still a curve, since a straight segment ignores it, and the removal comes last
    // because the earlier entries address the curve as index 1.
    struct Change {
        const char* what;
        void (*apply)(MovePathEditor&);
    } changes[] = {
        {"end point moved", [](MovePathEditor& p) { p.Positions[1].EndPoint.z = 0.3f; }},
        {"helper moved", [](MovePathEditor& p) { p.Positions[1].BezierHelper.x = 7.7f; }},
        {"curve made straight", [](MovePathEditor& p) { p.Positions[1].IsBezier = false; }},
        {"point added", [](MovePathEditor& p) { p.AddPosition(Vector3(20, 0, 3)); }},
        {"point removed", [](MovePathEditor& p) { p.Positions.erase(p.Positions.begin()); }},
    };
    for (const Change& change : changes) {
        (void)path.GetPathDistance();  // measured and kept
        // Without the measurement just above there would be no kept length to go stale, and the
        // comparison would prove nothing.
        change.apply(path);
        EXPECT_TRUE(SameBits(path.GetPathDistance(), freshLength(path))) << change.what;
    }
    // A new start (the object moved, then took its start again) is measured afresh too.
    MovePathEditor& moved = LoadPath("[0, 0, 0]", points);
    const float before = moved.GetPathDistance();
    moved.transform().SetPosition(Vector3(-6, 0, 0));
    // Moving the object alone leaves the start as it was; this call takes the new one. The first
    // segment then grows from 4 to 10 units.
    moved.TakeStartPosition();
    EXPECT_GT(moved.GetPathDistance(), before);
    // Index 2 is one past the last point, so the sum of the segments before it has to equal the
    // whole length, to the bit.
    EXPECT_TRUE(SameBits(moved.GetDistanceFromPoint(2, Vector3(0, 0, 0)), moved.GetPathDistance()));
}

}  // namespace
