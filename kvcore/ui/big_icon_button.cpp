#include "kvcore/ui/big_icon_button.h"

#include <QPainter>
#include <QStyle>

#include "fw/ui/icons.h"
#include "fw/ui/text.h"
#include "kvcore/controls/big_icon.h"

namespace {

QRect ToQt(const KvRect& r)
{
    return QRect(r.x, r.y, r.w, r.h);
}

} // namespace

CBigIcon::CBigIcon(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize CBigIcon::systemIconSize() const
{
    const int extent = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    return QSize(extent, extent);
}

void CBigIcon::SizeToContent(uint32_t id)
{
    m_iconId = id;
    m_iconName.clear();
    m_standard = -1;
    Resize();
}

void CBigIcon::SizeToContent(const std::string& name)
{
    m_iconId = 0;
    m_iconName = name;
    m_standard = -1;
    Resize();
}

void CBigIcon::SizeToContent(QStyle::StandardPixmap standard)
{
    m_iconId = 0;
    m_iconName.clear();
    m_standard = static_cast<int>(standard);
    Resize();
}

QIcon CBigIcon::CurrentIcon() const
{
    if (m_standard >= 0)
        return style()->standardIcon(static_cast<QStyle::StandardPixmap>(m_standard), nullptr, this);
    // The program's own icon always shows: the framework's stands in while the program has none.
    if (m_iconId == fw::kApplicationIconId)
        return fw::applicationIcon();
    return m_iconId != 0 ? fw::iconOf(m_iconId) : QIcon(fw::toQt(m_iconName));
}

QSize CBigIcon::sizeHint() const
{
    const QSize icon = systemIconSize();
    const KvRect size = BigIconSize(icon.width(), icon.height());
    return QSize(size.w, size.h);
}

void CBigIcon::Resize()
{
    setFixedSize(sizeHint());
    update();
}

void CBigIcon::paintEvent(QPaintEvent*)
{
    const QIcon icon = CurrentIcon();
    if (icon.isNull())
        return; // nothing to show is no failure
    const KvBigIconLayout layout = BigIconLayoutOf(width(), height());
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(palette().button());
    // Qt's outline covers one pixel more to the right and below than the rectangle.
    p.drawRect(ToQt(layout.frame).adjusted(0, 0, -1, -1));
    p.fillRect(ToQt(layout.shadowRight), Qt::gray);
    p.fillRect(ToQt(layout.shadowBottom), Qt::gray);
    // The icon drawn small and stretched, as a doubled picture rather than a sharper one.
    const QSize small = systemIconSize();
    const QPixmap picture = icon.pixmap(small);
    p.drawPixmap(ToQt(layout.icon), picture);
}
