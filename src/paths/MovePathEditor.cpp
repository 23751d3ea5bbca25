/*
 * Models a path as a chain of segments, each starting where the previous one ends and the first at
 * _startPosition. A segment is a straight line or a quadratic Bezier curve, and positions on it
 * are found by sampling a fixed grid of parameters rather than by solving. Awake must record the
 * start position before distances mean anything. Segment lengths are cached and shared by the
 * total and the partial distance.
 */
#include "paths/MovePathEditor.h"

#include <algorithm>
#include <limits>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"

using hole::Vector3;

namespace {

// The grid step. It must stay a float literal: accumulated as a double it yields other samples.
constexpr float kGridStep = 0.01f;

}  // namespace

// --- MovePoint ---------------------------------------------------------------------------------------

MovePathEditor::MovePoint::MovePoint(Vector3 point) : EndPoint(point), IsBezier(false), BezierHelper(point) {}

MovePathEditor::MovePoint::MovePoint(Vector3 point, Vector3 bezierHelper, bool useBezier)
    : EndPoint(point), IsBezier(useBezier), BezierHelper(bezierHelper) {}

// The weights are (1-t)², 2t(1-t) and t²; at t = 0.5 they are 0.25, 0.5 and 0.25. The clamp lets
// GetNextPoint step past either end and still land on an end point.
Vector3 MovePathEditor::MovePoint::CalculateBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * ((t + t) * u) + p2 * (t * t);
}

// Not clamped: a parameter outside 0 to 1 gives a point on the line beyond its ends.
Vector3 MovePathEditor::MovePoint::CalculateLinearBezierPoint(float t, Vector3 p0, Vector3 p1) {
    return p0 * (1.0f - t) + p1 * t;
}

Vector3 MovePathEditor::MovePoint::GetNextBezierPoint(Vector3 startPoint, float t) const {
    return CalculateBezierPoint(t, startPoint, BezierHelper, EndPoint);
}

Vector3 MovePathEditor::MovePoint::GetNextLinearBezierPoint(Vector3 startPoint, float t) const {
    return CalculateLinearBezierPoint(t, startPoint, EndPoint);
}

Vector3 MovePathEditor::MovePoint::GetNextPointWithLinear(Vector3 prevNodePoint, float time) const {
    if (IsBezier) return CalculateBezierPoint(time, prevNodePoint, BezierHelper, EndPoint);
    return CalculateLinearBezierPoint(time, prevNodePoint, EndPoint);
}

// Tries every grid sample and keeps the nearest, so the answer is only as fine as the grid and is
// never 1 itself. On a tie the earlier sample wins, as the comparison is strict.
float MovePathEditor::MovePoint::EvaluatePos(Vector3 pos, Vector3 startPos) const {
    float best = std::numeric_limits<float>::infinity();
    float result = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += kGridStep) {
        const float d = Vector3::Distance(pos, CalculateBezierPoint(t, startPos, BezierHelper, EndPoint));
        if (d < best) {
            best = d;
            result = t;
        }
    }
    return result;
}

float MovePathEditor::MovePoint::EvaluateLinearPos(Vector3 position, Vector3 prevNodePoint) const {
    float best = std::numeric_limits<float>::infinity();
    float result = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += kGridStep) {
        const float d = Vector3::Distance(position, CalculateLinearBezierPoint(t, prevNodePoint, EndPoint));
        if (d < best) {
            best = d;
            result = t;
        }
    }
    return result;
}

float MovePathEditor::MovePoint::EvaluatePosition(Vector3 position, Vector3 prevNodePoint) const {
    return IsBezier ? EvaluatePos(position, prevNodePoint) : EvaluateLinearPos(position, prevNodePoint);
}

// A straight segment aims directly at its end. A curve aims 0.05 from the nearest sample: from
// 0.40 that is 0.45 forward or 0.35 back, and 1.02 is clamped to the end point.
Vector3 MovePathEditor::MovePoint::GetNextPoint(Vector3 currentPosition, Vector3 prevNodePoint,
                                                bool side) const {
    if (!IsBezier) return side ? EndPoint : prevNodePoint;
    const float t = EvaluatePos(currentPosition, prevNodePoint) + (side ? 0.05f : -0.05f);
    return CalculateBezierPoint(t, prevNodePoint, BezierHelper, EndPoint);
}

float MovePathEditor::MovePoint::GetPointLenght(Vector3 startPos) const {
    if (!IsBezier) return Vector3::Distance(startPos, EndPoint);
    float length = 0.0f;
    Vector3 prev = startPos;
    // Adds the chords between neighbouring samples; the first sample is the start itself and adds
    // nothing.
    for (float t = 0.0f; t < 1.0f; t += kGridStep) {
        const Vector3 c = CalculateBezierPoint(t, startPos, BezierHelper, EndPoint);
        length += Vector3::Distance(prev, c);
        prev = c;
    }
    return length;
}

void MovePathEditor::MovePoint::Reflect(hole::TypeBuilder<MovePoint>& t) {
    t.Field("EndPoint", &MovePoint::EndPoint)
        .Field("IsBezier", &MovePoint::IsBezier)
        .Field("BezierHelper", &MovePoint::BezierHelper);
}

// --- MovePathEditor ----------------------------------------------------------------------------------

void MovePathEditor::Awake() {
    TakeStartPosition();
}

// Flattens the path to the object's height by overwriting the points. A point added later through
// AddPosition keeps its own height until this runs again.
void MovePathEditor::TakeStartPosition() {
    _startPosition = transform().position();
    for (MovePoint& point : Positions) {
        point.EndPoint.y = _startPosition.y;
        point.BezierHelper.y = _startPosition.y;
    }
}

// Zero and negative indices give the path's start; an index past the list gives the last point.
// With 3 points, index 2 gives the second point and 9 the third.
Vector3 MovePathEditor::SegmentStart(int index) const {
    if (index <= 0 || Positions.empty()) return _startPosition;
    const std::size_t previous = std::min(static_cast<std::size_t>(index), Positions.size()) - 1;
    return Positions[previous].EndPoint;
}

void MovePathEditor::AddPosition(Vector3 worldPos) {
    Positions.emplace_back(worldPos);
}

const std::vector<float>& MovePathEditor::SegmentLengths() const {
    // Positions can be edited from outside, so the cache is checked by comparing the points
    // themselves; that is far cheaper than sampling every curve again. The returned reference
    // shows new values after the next measuring.
    if (_measured && _measuredStart == _startPosition && _measuredPositions == Positions)
        return _segmentLengths;
    _measuredPositions = Positions;
    _measuredStart = _startPosition;
    _segmentLengths.resize(Positions.size());
    Vector3 start = _startPosition;
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        _segmentLengths[i] = Positions[i].GetPointLenght(start);
        start = Positions[i].EndPoint;
    }
    _measured = true;
    return _segmentLengths;
}

float MovePathEditor::GetPathDistance() const {
    // Summed in path order, as a fresh walk would, so the total is the same to the last bit.
    float sum = 0.0f;
    for (float length : SegmentLengths()) sum += length;
    return sum;
}

// Adds the full segments before `currentPoint` to the part covered on it. With lengths 4 and 6,
// point 1 and a player halfway along a straight segment, the result is 4 + 0.5 * 6 = 7.
float MovePathEditor::GetDistanceFromPoint(int currentPoint, Vector3 playerPosition) const {
    const int count = static_cast<int>(Positions.size());
    const std::vector<float>& lengths = SegmentLengths();
    float sum = 0.0f;
    // An index past the list sums the whole path; a negative one sums nothing.
    const int before = std::min(count, currentPoint);
    for (int i = 0; i < before; ++i) sum += lengths[static_cast<std::size_t>(i)];
    const Vector3 start = currentPoint > 0 && currentPoint <= count
                              ? Positions[static_cast<std::size_t>(currentPoint - 1)].EndPoint
                              : _startPosition;
    // Outside the list there is no segment to measure on: the sum so far is the answer.
    if (currentPoint < 0 || currentPoint >= count) return sum;

    const MovePoint& point = Positions[static_cast<std::size_t>(currentPoint)];
    const float f = point.EvaluatePosition(playerPosition, start);
    if (!point.IsBezier) return sum + f * Vector3::Distance(start, point.EndPoint);
    if (f <= 0.0f) return sum;
    Vector3 prev = start;
    float t = 0.0f;
    // Walks the same grid as GetPointLenght, so partial and full lengths agree. The sample at f
    // itself is left out: for f = 0.03 the last chord ends at 0.02.
    do {
        const Vector3 c = MovePoint::CalculateBezierPoint(t, start, point.BezierHelper, point.EndPoint);
        sum += Vector3::Distance(prev, c);
        prev = c;
        t += kGridStep;
    } while (t < f);
    return sum;
}

void MovePathEditor::Reflect(hole::TypeBuilder<MovePathEditor>& t) {
    // The start position and the cached lengths are not registered; Awake and SegmentLengths
    // produce them at run time.
    t.Field("Positions", &MovePathEditor::Positions).Field("IsLooped", &MovePathEditor::IsLooped);
}
