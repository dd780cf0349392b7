// SPDX-License-Identifier: MIT
#include "Reorder.h"

#include "SourceList.h"

namespace wl {

namespace {

// The screen rows between which a drag does not scroll the list.
constexpr int kScrollUpBelow = 305;
constexpr int kScrollDownAbove = 364;

}  // namespace

MoveResult MoveUp(SourceList& list)
{
    if (list.count() <= 0)
        return {};
    const int p = list.currentPosition();
    // Without a current entry there is nothing to move: the list is left as it is,
    // rather than moving an entry the user never chose.
    if (p <= 0)
        return {};
    if (p <= 1)
        return {true, 0};
    list.insert(p - 1, list.text(p));
    list.remove(p + 1);
    list.select(p - 1);
    return {true, p - 1};
}

MoveResult MoveDown(SourceList& list)
{
    if (list.count() <= 0)
        return {};
    const int p = list.currentPosition();
    if (p <= 0)
        return {};
    if (p >= list.count())
        return {true, 0};
    list.insert(p + 2, list.text(p));
    list.remove(p);
    list.select(p + 1);
    return {true, p + 1};
}

int ExchangeDragged(SourceList& list, int dragged, int target)
{
    if (dragged < 1 || dragged > list.count() || target < 1 || target > list.count())
        return 0;
    const QString draggedText = list.text(dragged);
    if (list.text(target) == draggedText)
        return 0;
    list.setText(dragged, list.text(target));
    list.setText(target, draggedText);
    list.select(target);
    return target;
}

int AutoScrollPosition(int target, int count, int screenY)
{
    if (screenY < kScrollUpBelow)
        return target > 1 ? target - 1 : 0;
    if (screenY > kScrollDownAbove)
        return target < count ? target + 1 : 0;
    return 0;
}

}  // namespace wl
