/*
 * Adds no commands of its own: the inherited list view is used unchanged.
 */
#include "kv32/ui/windows/indices_view.h"

CIndicesView::CIndicesView(QWidget* parent)
    : CListView(parent)
{
}

CIndicesView::~CIndicesView() = default;
