#pragma once
// Children in a grid of equal cells: cellSize, spacing, filled row by row (startAxis Horizontal) or
// column by column from the start corner; the number of columns or rows fixed or as many as fit.
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    static constexpr std::string_view kTypeName = "Platform.GridLayoutGroup";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<GridLayoutGroup>& record);

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v);
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner v);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis v);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint v);
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int v);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace platform::ui
