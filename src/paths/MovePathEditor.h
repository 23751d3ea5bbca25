#pragma once
// MovePathEditor: the one path model of the game. An ordered list of points on a scene object; point i
// ends segment i, which starts at the previous point's end (segment 0 at the path's start position,
// the object's world position when the path was created). A segment is straight or a quadratic Bezier
// curve whose control point is the point's BezierHelper.
//
// Every question about a segment is answered by sampling one parameter grid: t starts at 0 and grows
// by 0.01f in 32-bit floats, accumulating the rounding, while it stays below 1 (101 values, the last
// one 0.9999993). Queries take and return vectors by value and sample afresh, except the lengths of
// whole segments: those are kept, and measured again as soon as a point or the start differs from
// what they were measured on, so a length read every frame costs a comparison and gives exactly the
// value a fresh measurement would. After the first measurement nothing allocates, so the movers that
// ask every physics step never touch the heap.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class MovePathEditor : public hole::Component {
public:
    // One point of the path: the end of its segment and, for a curve, the control point.
    struct MovePoint {
        hole::Vector3 EndPoint;
        bool IsBezier = false;
        hole::Vector3 BezierHelper;

        MovePoint() = default;
        // A straight point: EndPoint = BezierHelper = point.
        explicit MovePoint(hole::Vector3 point);
        MovePoint(hole::Vector3 point, hole::Vector3 bezierHelper, bool useBezier);

        // --- moving along the segment (prevNodePoint is the segment's start) -------------------
        // The point to head for: on a curve the sample 0.05 ahead of (side) or behind (!side) the
        // nearest sample, on a straight segment its end (side) or start (!side).
        hole::Vector3 GetNextPoint(hole::Vector3 currentPosition, hole::Vector3 prevNodePoint,
                                   bool side) const;

        // --- points at a parameter -------------------------------------------------------------
        // The point at `time` of this segment: clamped on a curve, extrapolated on a straight one.
        hole::Vector3 GetNextPointWithLinear(hole::Vector3 prevNodePoint, float time) const;
        // The curve from startPoint through BezierHelper to EndPoint at t, whatever IsBezier says.
        hole::Vector3 GetNextBezierPoint(hole::Vector3 startPoint, float t) const;
        // The straight line from startPoint to EndPoint at t.
        hole::Vector3 GetNextLinearBezierPoint(hole::Vector3 startPoint, float t) const;

        // --- nearest grid parameter ------------------------------------------------------------
        // EvaluatePos for a curved point, EvaluateLinearPos for a straight one.
        float EvaluatePosition(hole::Vector3 position, hole::Vector3 prevNodePoint) const;
        // The grid parameter of the curve sample nearest to pos; ties keep the lower parameter.
        float EvaluatePos(hole::Vector3 pos, hole::Vector3 startPos) const;
        // The grid parameter of the straight-line sample nearest to position.
        float EvaluateLinearPos(hole::Vector3 position, hole::Vector3 prevNodePoint) const;

        // --- length ----------------------------------------------------------------------------
        // Straight: the distance to EndPoint; curved: the polyline through the grid samples.
        float GetPointLenght(hole::Vector3 startPos) const;

        // --- curve formulas --------------------------------------------------------------------
        // Quadratic Bezier with t clamped into [0, 1].
        static hole::Vector3 CalculateBezierPoint(float t, hole::Vector3 p0, hole::Vector3 p1,
                                                  hole::Vector3 p2);
        // (1 - t) p0 + t p1, t not clamped.
        static hole::Vector3 CalculateLinearBezierPoint(float t, hole::Vector3 p0, hole::Vector3 p1);

        static void Reflect(hole::TypeBuilder<MovePoint>& t);
        bool operator==(const MovePoint&) const = default;
    };

    // --- stored with the scene --------------------------------------------------------------------
    std::vector<MovePoint> Positions;
    bool IsLooped = false;

    // Creation: TakeStartPosition.
    void Awake() override;
    // Takes the object's world position as the start and flattens every point to its height (also
    // used by checks of level files, which build objects without running their hooks).
    void TakeStartPosition();

    // The start of segment 0.
    hole::Vector3 GetStartPosition() const { return _startPosition; }
    // The start of segment i: the start position for i = 0, else the previous point's end.
    hole::Vector3 SegmentStart(int index) const;
    // Appends a straight point (not flattened).
    void AddPosition(hole::Vector3 worldPos);
    // The length of segments 0 .. n-1 (no closing segment for a looped path).
    float GetPathDistance() const;
    // The path length from the start up to playerPosition, which lies on segment currentPoint.
    // An index past the end gives the whole length, a negative one 0 (callers keep it in range).
    float GetDistanceFromPoint(int currentPoint, hole::Vector3 playerPosition) const;

    static void Reflect(hole::TypeBuilder<MovePathEditor>& t);

private:
    // The length of every segment, measured again when the points or the start have changed.
    const std::vector<float>& SegmentLengths() const;

    hole::Vector3 _startPosition;
    mutable std::vector<MovePoint> _measuredPositions;
    mutable hole::Vector3 _measuredStart;
    mutable std::vector<float> _segmentLengths;
    mutable bool _measured = false;
};
