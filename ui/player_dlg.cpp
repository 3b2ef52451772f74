/*
 * Builds the main window from its template, finds its controls, binds handlers to them by walking
 * the routing table, and wires the model's notifications to the views. DoModal runs the window in
 * its own event loop rather than as an application-modal dialog. The show, hide, state-change and
 * expose events all feed NoticeSeen, which tells the model whether the window can be seen. While
 * minimised, the window paints only its icon.
 */
#include "ui/player_dlg.h"

#include "playback/playback_model.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/dialog_template.h"
#include "ui/player_routes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QWindow>

CPlayerDlg::CPlayerDlg(PlayerPlatform platform, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                  Qt::WindowCloseButtonHint),
      m_platform(platform), m_hIcon(AppIcon())
{
    // The template must exist before OnInitDialog, which looks the controls up by id.
    BuildDialog(this, kPlayerTemplate);
    OnInitDialog();
}

CPlayerDlg::~CPlayerDlg() = default;

int CPlayerDlg::DoModal()
{
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, [this, &loop] {
        // A chooser still open has no owner to close with the window: it is
        // cancelled here, so that the handler waiting on it returns.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible()) window->close();
        }
        loop.quit();
    });
    show();
    // Blocks until the finished handler quits the loop; every handler runs inside it.
    loop.exec();
    return result();
}

void CPlayerDlg::OnInitDialog()
{
    m_status = FindControlAs<QLineEdit>(this, IDC_STATUS);
    m_position = FindControlAs<QSlider>(this, IDC_POSITION);
    m_meter[0] = FindControlAs<QLineEdit>(this, IDC_METER_FIRST);
    m_meter[1] = FindControlAs<QLineEdit>(this, IDC_METER_SECOND);
    m_meter[2] = FindControlAs<QLineEdit>(this, IDC_METER_THIRD);
    m_trackList = FindControlAs<QListWidget>(this, IDC_TRACK_LIST);
    m_playlistList = FindControlAs<QListWidget>(this, IDC_PLAYLIST_LIST);
    m_volume = FindControlAs<QSlider>(this, IDC_VOLUME);
    // The controls are found first because the connections use them; m_position is the receiver of
    // the model's PositionShown.
    ConnectRoutes();
    ConnectModel();

    LoadCatalogue();
    setWindowIcon(m_hIcon);
}

void CPlayerDlg::ConnectRoutes()
{
    const auto plain = [this](const Route& route) {
        // std::get throws if the route's handler is not a PlainHandler.
        return [this, h = std::get<PlainHandler>(route.handler)] { (this->*h)(); };
    };
    for (const Route& route : PlayerRoutes()) {
        // A route with no control id gets a null control; only window-level events use such
        // routes.
        QWidget* control = route.control ? FindControl(this, route.control) : nullptr;
        switch (route.event) {
        case RouteEvent::SystemCommand:
            // Kept for AppendSystemMenu, which copies it into each About action it builds.
            m_systemCommandRoute = std::get<SystemCommandHandler>(route.handler);
            break;
        case RouteEvent::TimerTick:
            m_timerRoute = std::get<TimerHandler>(route.handler);
            // Ticks come from the model's TimerTick signal rather than from a timer owned by the
            // window; the id is passed on unchanged.
            connect(&m_platform.model, &PlaybackModel::TimerTick, this,
                    [this](unsigned id) { (this->*m_timerRoute)(id); });
            break;
        case RouteEvent::Paint:
        case RouteEvent::DragIconQuery:
            // Painting and the icon are asked of the window by Qt itself.
            break;
        case RouteEvent::Click:
            connect(qobject_cast<QPushButton*>(control), &QPushButton::clicked, this, plain(route));
            break;
        case RouteEvent::DoubleClick:
            connect(qobject_cast<QListWidget*>(control), &QListWidget::itemDoubleClicked, this, plain(route));
            break;
        case RouteEvent::SelectionChange:
            connect(qobject_cast<QListWidget*>(control), &QListWidget::itemSelectionChanged, this,
                    plain(route));
            break;
        case RouteEvent::CustomDraw:
            // Every move of the slider, by the user or by the program, repaints it.
            connect(qobject_cast<QSlider*>(control), &QSlider::valueChanged, this,
                    [this, h = std::get<DrawHandler>(route.handler)] {
                        // The draw handler gets a null notification, and its result is discarded.
                        LRESULT result = 0;
                        (this->*h)(nullptr, &result);
                    });
            break;
        }
    }
}

void CPlayerDlg::OnSysCommand(unsigned id, long /*param*/)
{
    // The window manager moves, minimises and closes the window itself: only the
    // About item of the window's menu sends a command here.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

QIcon CPlayerDlg::OnQueryDragIcon() const { return m_hIcon; }

void CPlayerDlg::AppendSystemMenu(QMenu& menu)
{
    // Keeps the leading separator even when the menu is otherwise empty, as it is when
    // contextMenuEvent builds it.
    menu.setSeparatorsCollapsible(false);
    menu.addSeparator();
    QAction* about = menu.addAction(QString::fromUtf8(kAboutMenuText));
    connect(about, &QAction::triggered, this,
            [this, route = m_systemCommandRoute] { (this->*route)(IDM_ABOUTBOX, 0); });
}

bool CPlayerDlg::PlaybackTimerRunning() const { return m_platform.model.TimerRunning(); }

void CPlayerDlg::SelectRow(QListWidget* list, int row)
{
    // Blocking signals keeps a selection made by the program from reaching the handlers routed to
    // itemSelectionChanged. Any row out of range, -1 included, clears the selection instead.
    const QSignalBlocker quiet(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        list->clearSelection();
    }
}

int CPlayerDlg::FirstSelectedRow(const QListWidget* list, int count)
{
    // Only the first count rows are scanned: with count 3 and only row 4 selected, the result is
    // -1.
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item && item->isSelected()) return i;
    }
    return -1;
}

void CPlayerDlg::paintEvent(QPaintEvent* event)
{
    if (!isMinimized()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // While minimised, the dialog's own painting is replaced by a 32x32 icon placed where
    // IconOrigin puts it in the window's size.
    const QSize iconSize(32, 32);
    painter.drawPixmap(IconOrigin(width(), height(), iconSize.width(), iconSize.height()),
                       m_hIcon.pixmap(iconSize));
}

void CPlayerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_shown = true;
    // The filter is installed once per native window, so a second show with the same handle adds
    // no second filter.
    if (QWindow* window = windowHandle(); window && window != m_watched) {
        window->installEventFilter(this);
        m_watched = window;
    }
    NoticeSeen();
}

void CPlayerDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_shown = false;
    NoticeSeen();
}

void CPlayerDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Minimise and restore arrive as this event, and they change what isMinimized gives
    // NoticeSeen.
    if (event->type() == QEvent::WindowStateChange) NoticeSeen();
}

bool CPlayerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Expose) {
        // Expose events go to the QWindow rather than the widget, which is why the filter is
        // needed. m_exposed starts true, so before any expose a shown window counts as exposed.
        m_exposed = static_cast<QWindow*>(watched)->isExposed();
        NoticeSeen();
    }
    // The event is never consumed here.
    return QDialog::eventFilter(watched, event);
}

// All three conditions must hold: a window that is shown and exposed but minimised reports false.
void CPlayerDlg::NoticeSeen() { m_platform.model.SetViewsSeen(m_shown && m_exposed && !isMinimized()); }

void CPlayerDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // A right-click opens a menu with only the separator and the About item.
    QMenu menu(this);
    AppendSystemMenu(menu);
    menu.exec(event->globalPos());
}
