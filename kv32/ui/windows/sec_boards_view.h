// The Securities on Boards window's view: a title row twice the usual height
// for the board names, Go To a short name, and a context menu whose trading
// commands go to the application's handlers. The book windows open on the
// row's security of the first board that lists it; the related windows take
// the selected rows' securities of every board.
#pragma once

#include "kv32/ui/windows/list_view.h"

class CSecBrdsDoc;

class CSecBrdsView : public CListView {
    Q_OBJECT
public:
    explicit CSecBrdsView(QWidget* parent = nullptr);
    ~CSecBrdsView() override;

    CSecBrdsDoc* GetSecBrdsDoc() const;
    void onInitialUpdate() override;
    void OnRelated(std::uint32_t tableId);

protected:
    int FindRowOfText(const std::string& text) const override;
};
