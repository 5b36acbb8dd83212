/*
 * Measures and places children in equal cells. The horizontal input pass collects the children
 * that the other three passes reuse, so it has to run first. The vertical input pass reads the
 * group's current width to count columns, so that width must be settled by then. Cells get their
 * size in the horizontal layout pass, but both coordinates are set in the vertical one, because
 * the flexible grid needs width and height together.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Checked.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void GridLayoutGroup::SetCellSize(Vector2 v) {
    cellSize_ = v;
    LayoutRebuilder::MarkDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
    spacing_ = v;
    LayoutRebuilder::MarkDirty();
}
void GridLayoutGroup::SetStartCorner(Corner v) {
    startCorner_ = v;
    LayoutRebuilder::MarkDirty();
}
void GridLayoutGroup::SetStartAxis(Axis v) {
    startAxis_ = v;
    LayoutRebuilder::MarkDirty();
}
void GridLayoutGroup::SetConstraint(Constraint v) {
    constraint_ = v;
    LayoutRebuilder::MarkDirty();
}
void GridLayoutGroup::SetConstraintCount(int v) {
    // The count becomes a divisor and modulus in SetLayoutVertical, so zero must not get through.
    constraintCount_ = std::max(1, v);
    LayoutRebuilder::MarkDirty();
}

namespace {
// Rounds up: 7 over 3 gives 2 + 1 = 3. Testing the remainder instead of adding b - 1 avoids
// overflow when b is the INT_MAX that FitCount may return.
int CeilDiv(int a, int b) { return b <= 0 ? a : a / b + (a % b > 0 ? 1 : 0); }
// Cells that fit along a length (at least 1; "any number" when a cell takes no room).
int FitCount(float length, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    // n cells have n - 1 gaps, so one extra spacing is added to the length before dividing. Length
    // 320, cell 100 and spacing 10 give 330 / 110 = 3 cells; the 0.001 absorbs rounding that would
    // otherwise lose the last one.
    float fit = std::floor((length + spacing + 0.001f) / (cell + spacing));
    // The cap comes before the conversion, so a huge quotient from tiny cells still fits an int.
    return std::max(1, FloorToInt(std::min(fit, float(INT_MAX / 2))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    const int n = int(rectChildren_.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        // Prefers a roughly square grid while accepting a single column: 10 children give a root
        // of 3.16, so 4 columns.
        preferredColumns = std::max(1, CeilToInt(std::sqrt(float(n))));
    }
    float pad = padding().horizontal();
    // The last column has no gap after it, so one spacing comes off: 3 columns of 100 with spacing
    // 10 take 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * float(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * float(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = int(rectChildren_.size());
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        RectTransform* self = rectTransform();
        float width = self ? self->rect().width : 0;
        int cellCountX = FitCount(width - padding().horizontal(), cellSize_.x, spacing_.x);
        minRows = CeilDiv(n, cellCountX);
    }
    // Minimum and preferred are equal because the row count is already fixed at this point.
    float space = padding().vertical() + (cellSize_.y + spacing_.y) * float(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : rectChildren_) {
        // Both anchors sit at the parent's upper-left corner, so sizeDelta is the cell size itself
        // and not an addition to a stretched size.
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(cellSize_);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const int n = int(rectChildren_.size());
    // Past this point n is at least 1, which the clamps to the range 1..n below require.
    if (n == 0) return;
    Rect r = self->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
    } else {
        cellCountX = FitCount(r.width - padding().horizontal(), cellSize_.x, spacing_.x);
        cellCountY = FitCount(r.height - padding().vertical(), cellSize_.y, spacing_.y);
    }
    // Relies on the numeric values of Corner: the remainder picks right, the quotient picks lower.
    // LowerRight is 3, giving 1 and 1.
    int cornerX = int(startCorner_) % 2;
    int cornerY = int(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The actual counts cover the cells in use, not the capacity, so alignment and mirroring
        // work on the filled block. Five children with room for 3 columns and 4 rows use 3 by 2.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    }
    float requiredX = float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x;
    float requiredY = float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y;
    float startX = GetStartOffset(0, requiredX);
    float startY = GetStartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int posX, posY;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per main axis, child 5 lands in column 2, row 1 here; filling by
            // columns puts it in column 1, row 2.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used columns: of 3, column 0 becomes 2. Rows are mirrored
        // likewise.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        SetChildAlongAxis(*rectChildren_[size_t(i)], 0, startX + (cellSize_.x + spacing_.x) * float(posX), cellSize_.x);
        SetChildAlongAxis(*rectChildren_[size_t(i)], 1, startY + (cellSize_.y + spacing_.y) * float(posY), cellSize_.y);
    }
}

void GridLayoutGroup::Describe(json::RecordBuilder<GridLayoutGroup>& record) {
    using namespace platform::json;
    // Reading fills the fields directly, bypassing the setters, so AfterRead passes the count
    // through SetConstraintCount to apply its lower limit and mark layout dirty.
    record.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize_, WriteVector2, ReadVector2)
        .Field("spacing", &GridLayoutGroup::spacing_, WriteVector2, ReadVector2)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_)
        .AfterRead([](GridLayoutGroup& g) { g.SetConstraintCount(g.constraintCount_); });
}

}  // namespace platform::ui
