#include "ui/trackbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <utility>

namespace {

constexpr int kLineSize = 1;
// A fifth of the range, the trackbar's own page.
constexpr int kPageSize = 20;

// The trackbar's keys, which do not follow the orientation as QSlider's do
// (there Up and Page Up raise the value, and a vertical slider's Left and Right
// follow its inverted appearance).
class TrackbarKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const QAbstractSlider::SliderAction action = ActionFor(static_cast<QKeyEvent*>(event)->key());
        if (action == QAbstractSlider::SliderNoAction) return false;
        static_cast<QSlider*>(watched)->triggerAction(action);
        return true;
    }

private:
    static QAbstractSlider::SliderAction ActionFor(int key)
    {
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Right: return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_Up:
        case Qt::Key_Left: return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_PageDown: return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_PageUp: return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_End: return QAbstractSlider::SliderToMaximum;
        case Qt::Key_Home: return QAbstractSlider::SliderToMinimum;
        default: return QAbstractSlider::SliderNoAction;
        }
    }
};

// A left click in the channel pages towards it; some desktop styles would make it
// jump the thumb to the click instead.
class TrackbarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Slider_PageSetButtons) return Qt::LeftButton;
        if (hint == SH_Slider_AbsoluteSetButtons) return Qt::NoButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A move of the value repaints only the stretch of the trackbar it changes:
// from the thumb where it was to where it is, across the whole channel. The
// playback timer moves the position thumb often; the rest of the control
// (most of its length) looks the same before and after.
class Trackbar final : public QSlider {
public:
    Trackbar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) { }

protected:
    void sliderChange(SliderChange change) override
    {
        const int shown = std::exchange(m_shownValue, value());
        if (change != SliderValueChange || !isVisible()) {
            QSlider::sliderChange(change);
            return;
        }
        const QRect moved = ThumbAt(shown) | ThumbAt(value());
        // Whatever a style draws beside the thumb (a shadow, the channel's
        // filled part ending under it) is covered by a margin of half a thumb.
        if (orientation() == Qt::Horizontal) {
            const int margin = moved.height() / 2 + 1;
            update(QRect(moved.left() - margin, 0, moved.width() + 2 * margin, height()));
        } else {
            const int margin = moved.width() / 2 + 1;
            update(QRect(0, moved.top() - margin, width(), moved.height() + 2 * margin));
        }
    }

private:
    // Where the style draws the thumb for value.
    QRect ThumbAt(int at) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.sliderPosition = at;
        option.sliderValue = at;
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }

    // The value the last repaint showed.
    int m_shownValue = 0;
};

} // namespace

QSlider* CreateTrackbar(Qt::Orientation orientation, QWidget* parent)
{
    auto* slider = new Trackbar(orientation, parent);
    slider->setRange(0, 100);
    slider->setValue(0);
    slider->setSingleStep(kLineSize);
    slider->setPageStep(kPageSize);
    slider->setTickPosition(QSlider::NoTicks);
    // A vertical trackbar grows downward: 0 at the top.
    slider->setInvertedAppearance(orientation == Qt::Vertical);
    slider->installEventFilter(new TrackbarKeys(slider));
    auto* style = new TrackbarStyle(QApplication::style()->name());
    style->setParent(slider);
    slider->setStyle(style);
    return slider;
}
