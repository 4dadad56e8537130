/*
 * Builds the main window (a header bar, five tab pages, a progress overlay and a timer) and binds
 * each widget to its control in the form state through FormBinding. Every button and tab handler
 * runs through dispatch: the user's edits go into the state first, then the handler runs under
 * RunGuarded, then the widgets are redrawn. Once the outermost dispatch ends, the preflight hears
 * that its inputs may have changed. Handlers always get the WindowToolkit, which wraps either a
 * QtToolkit owned by the window or a toolkit the caller passes in. The close flag that closeEvent
 * sets and showEvent clears lets a running handler wind down without more boxes.
 */
#include "ui/unitUlvarTabbed.h"

#include "builders/Build.h"
#include "form/MeasurementKind.h"
#include "form/Toolkit.h"
#include "import/CombineMeasurements.h"
#include "import/Import.h"
#include "import/InstrumentImport.h"
#include "import/ReplaceMeasurements.h"
#include "preflight/Preflight.h"
#include "ui/CaptionTabBar.h"
#include "ui/FormBinding.h"
#include "ui/HelpPage.h"
#include "ui/LinePane.h"
#include "ui/PreflightStatus.h"
#include "ui/ProgressRectangle.h"
#include "ui/QtToolkit.h"
#include "ui/WindowToolkit.h"
#include "ui/browse.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A tab's picture from base + ".svg", or from its PNG renditions where Qt cannot read SVG.
QIcon tabIcon(const QString& base) {
    // The SVG file is used only when the reader lists the svg format; otherwise both PNG sizes go
    // into one icon, and Qt picks the size nearer to the one it draws.
    if (QImageReader::supportedImageFormats().contains("svg"))
        return QIcon(base + QStringLiteral(".svg"));
    QIcon icon;
    icon.addFile(base + QStringLiteral("-32.png"));
    icon.addFile(base + QStringLiteral("-64.png"));
    return icon;
}

// The size the window starts at; the header takes the top kHeaderHeight pixels and the tabs take
// the rest.
constexpr int kClientWidth = 842;
constexpr int kClientHeight = 608;
constexpr int kHeaderHeight = 48;
// The Help button's place in the 842-wide layout; layoutHeader keeps its right-hand gap, 842 - 733
// = 109 pixels, at any width.
constexpr int kHelpLeft = 733;
constexpr int kHelpTop = 16;

QFont boldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// Colours are 32-bit ARGB values for QColor::fromRgba; only the one role changes, and the rest of
// the widget's palette is kept.
void setTextColor(QWidget* w, QPalette::ColorRole role, quint32 color) {
    QPalette p = w->palette();
    p.setColor(role, QColor::fromRgba(color));
    w->setPalette(p);
}

// A number box: the user reads its value but cannot focus it or type into it.
QLineEdit* makeNumberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    // Read-only alone would still let the box take focus and show a caret; NoFocus keeps both tab
    // order and clicks out of it.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedSize(80, 26);
    return box;
}

} // namespace

// The program's own window: it creates and owns a QtToolkit and passes no given toolkit, so the
// delegating constructor falls back to the owned one.
TTabbedForm::TTabbedForm(QWidget* parent) : TTabbedForm(std::make_unique<QtToolkit>(), nullptr, parent) {}

// No QtToolkit is made here; the caller keeps ownership of toolkit and must keep it alive for as
// long as the window lives.
TTabbedForm::TTabbedForm(Toolkit& toolkit, QWidget* parent) : TTabbedForm(nullptr, &toolkit, parent) {}

// Members are initialised in declaration order, so m_ownToolkit is moved in before m_givenToolkit
// binds; with a null given, the reference lands on the owned QtToolkit, and the WindowToolkit
// wraps that reference.
TTabbedForm::TTabbedForm(std::unique_ptr<QtToolkit> own, Toolkit* given, QWidget* parent)
    : QWidget(parent), m_ownToolkit(std::move(own)), m_givenToolkit(given ? *given : *m_ownToolkit),
      m_toolkit(std::make_unique<WindowToolkit>(*this, m_givenToolkit)),
      m_binding(std::make_unique<FormBinding>()) {
    // Only an owned toolkit is told its owner, so its boxes and dialogs belong to this window; a
    // given toolkit is left as it is.
    if (m_ownToolkit)
        m_ownToolkit->setOwner(this);
    buildWidgets();
    // FormCreate goes through dispatch once every widget exists, so the state it sets is drawn at
    // once and any error it raises is guarded like an event's.
    dispatch([this] { FormCreate(this); });
}

TTabbedForm::~TTabbedForm() = default;

Toolkit& TTabbedForm::toolkit() {
    // This is always the wrapper and never the inner toolkit, so callers keep the closed-window
    // and redraw behaviour.
    return *m_toolkit;
}

// ---- building the widgets ----------------------------------------------------------------------

void TTabbedForm::buildWidgets() {
    setObjectName(QStringLiteral("TabbedForm"));
    setWindowTitle(QString());
    resize(kClientWidth, kClientHeight);

    // The preflight is built before the pages because their addStatus calls need it; it gets the
    // wrapping toolkit, a test for a running handler and a way to redraw.
    m_preflight = std::make_unique<PreflightStatus>(
        this, m_form, *m_toolkit, [this] { return handlerRunning(); }, [this] { syncFromState(); });
    // The replace action also goes through dispatch, so it gets the same edit-in, guard and redraw
    // as a button click.
    m_preflight->setReplaceHandler(
        [this] { dispatch([this] { ::btnReplaceWithRemeasurementClick(m_form, *m_toolkit); }); });
    m_header = buildHeader();

    // The tab widget has to exist before any addPage, which appends each page to it.
    m_tabs = new TabControl(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_binding->bindTabs(m_tabs, m_form.ActiveTab);

    // Tabs 1 and 2: the spectral and the L*a*b* file
    buildReadingPage(MeasurementKind::Spectral, 421);
    // The number is the height of the page's pane in pixels; the band above it takes whatever
    // height the page has left.
    buildReadingPage(MeasurementKind::Lab, 427);

    // Tab 3: the smoothing file
    QWidget* band = addPage(m_form.TabItem3, "TabItem3", 443, m_form.MemoSmoothCGATS, "MemoSmoothCGATS");
    {
        QPushButton* build = addButton(band, "btnWriteSmoothing", m_form.btnWriteSmoothing, true);
        build->move(8, 6);
        connectHandler(build, &TTabbedForm::btnWriteSmoothingClick);
        // This is 12 pixels past the button's right edge; the path edit and the check box both
        // line up on it.
        const int right = build->geometry().right() + 12;
        QLineEdit* path = addEdit(band, "LabelSmoothCGATS", m_form.LabelSmoothCGATS);
        path->setGeometry(right, 8, 520, 26);
        m_cbScrambledSwatch = new QCheckBox(band);
        m_cbScrambledSwatch->setObjectName(QStringLiteral("cbScrambledSwatch"));
        m_cbScrambledSwatch->move(right, 40);
        m_binding->bindCheckBox(m_cbScrambledSwatch, m_form.cbScrambledSwatch);
        // The click writes straight into the state instead of going through dispatch, so the
        // preflight hears of it without a handler run and a full redraw.
        connect(m_cbScrambledSwatch, &QCheckBox::clicked, this, [this](bool checked) {
            m_form.cbScrambledSwatch.IsChecked = checked;
            m_preflight->inputsMayHaveChanged();
        });
        // The status sits 150 pixels right of the check box's left edge, on its row.
        m_preflight->addStatus(band, PreflightStatus::Kind::Smoothing, QPoint(right + 150, 42), 1.0,
                               m_cbScrambledSwatch);
    }

    // Tab 4: the optimized file
    buildReadingPage(MeasurementKind::Optimized, 421);

    // Tab 5: the spec file
    band = addPage(m_form.TabItem5, "TabItem5", 461, m_form.memoUlvarSpec, "memoUlvarSpec");
    {
        QPushButton* build = addButton(band, "btnWriteUlvar", m_form.btnWriteUlvar, true);
        build->move(8, 6);
        connectHandler(build, &TTabbedForm::btnWriteUlvarClick);
        QLineEdit* path = addEdit(band, "labelUlvarSpecFile", m_form.labelUlvarSpecFile);
        // The path edit starts 12 pixels past the button, as on tab 3.
        path->setGeometry(build->geometry().right() + 12, 8, 520, 26);
        // The band is 50 high at the start; the status takes the strip under the button.
        m_preflight->addStatus(band, PreflightStatus::Kind::Spec, QPoint(8, 36), 0.85);
    }

    // There is one icon base per tab, in the order the pages were added; the loop reads icons[i]
    // for every tab, so there must be no more than five tabs.
    const char* const icons[] = {":/icons/read-spectral", ":/icons/read-lab", ":/icons/build-smoothing",
                                 ":/icons/read-optimized", ":/icons/build-spec"};
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabIcon(i, tabIcon(QString::fromLatin1(icons[i])));

    // Only the fifth tab has a click handler. tabBarClicked comes for every press on an enabled
    // caption, the one already shown included.
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // Index 4 is the fifth page added. The state's Enabled flag is tested as well, so a tab
        // the state has disabled runs no handler even before its widget is redrawn.
        if (index == 4 && m_form.TabItem5.Enabled)
            dispatch([this] { TabItem5Click(m_tabs->widget(4)); });
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // While the binding itself sets the current tab from the state, syncing() is true; taking
        // the index then would only write the state's value back. An index of -1 means no tab is
        // current.
        if (m_binding && !m_binding->syncing() && index >= 0) // gone first when the window is destroyed
            m_form.ActiveTab = index;
        if (m_preflight) // gone first when the window is destroyed
            m_preflight->tabShown(index);
    });

    // Created last, so it lies over the header and the tabs.
    m_progress = new ProgressRectangle(this);
    m_progress->setObjectName(QStringLiteral("RectangleProgress"));
    // It stays hidden until the bound RectangleProgress state shows it.
    m_progress->hide();
    m_binding->bindProgress(m_progress, m_form.RectangleProgress);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    // The state's Timer drives this QTimer through the binding.
    m_binding->bindTimer(m_timer, m_form.Timer);

    // This places the header and tabs for the starting size; resizeEvent repeats it for every
    // later size.
    layoutHeader();
}

QWidget* TTabbedForm::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("HeaderToolBar"));
    header->setAutoFillBackground(true);
    // With autofill on and the Button role, the bar is painted in the palette's button colour.
    header->setBackgroundRole(QPalette::Button);

    m_toolBarLabel = new QLabel(header);
    m_toolBarLabel->setObjectName(QStringLiteral("ToolBarLabel"));
    m_toolBarLabel->setAlignment(Qt::AlignCenter);
    QFont title = boldFont(m_toolBarLabel);
    // The title is one and a half times the label's font size, so a 10 pt font gives 15 pt.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    m_toolBarLabel->setFont(title);
    // On the bar's button-coloured ground a label would draw in ButtonText; keep it WindowText.
    m_toolBarLabel->setForegroundRole(QPalette::WindowText);
    setTextColor(m_toolBarLabel, QPalette::WindowText, Colors::Blue);
    m_binding->bindLabel(m_toolBarLabel, m_form.ToolBarLabel, false);

    m_btnHelp = addButton(header, "btnHelp", m_form.btnHelp, true);
    setTextColor(m_btnHelp, QPalette::ButtonText, Colors::Indigo);
    // addButton made the button at least 170 wide; the Help button is resized to 90 by 26 after
    // that.
    m_btnHelp->resize(90, 26);
    connectHandler(m_btnHelp, &TTabbedForm::btnHelpClick);
    return header;
}

QWidget* TTabbedForm::addPage(TabItem& tab, const char* name, int paneHeight, Memo& memo,
                              const char* paneName) {
    // The page is made without a parent; addTab below takes it into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* band = new QWidget(page);
    // With stretch factor 1 the band takes every pixel that the fixed-height pane leaves.
    column->addWidget(band, 1);

    // A read-only pane shows its document's lines as they are, drawing only those in view; an
    // editable one is a text edit the user types into.
    QWidget* pane = nullptr;
    // The memo's ReadOnly flag is read once, at build time, to pick the widget; changing it later
    // does not swap the pane.
    if (memo.ReadOnly) {
        auto* view = new LinePane(page);
        m_binding->bindPane(view, memo);
        pane = view;
    } else {
        auto* edit = new QPlainTextEdit(page);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_binding->bindPane(edit, memo);
        pane = edit;
    }
    pane->setObjectName(QString::fromLatin1(paneName));
    pane->setFixedHeight(paneHeight);
    column->addWidget(pane);

    // A tab's index is the order of its addPage call, and both the icons array and the index-4
    // test depend on that order.
    m_tabs->addTab(page, tab.Text);
    m_binding->bindTab(tab);
    // The caller places its own controls on the band.
    return band;
}

QWidget* TTabbedForm::buildReadingPage(MeasurementKind which, int paneHeight) {
    // One table entry per kind holds each control's name and its accessor into the form state, so
    // the three reading pages share this code.
    const MeasurementKindInfo& p = MeasurementKindOf(which);
    QWidget* band = addPage(p.tab.of(m_form), p.tab.name, paneHeight, p.pane.of(m_form), p.pane.name);
    QPushButton* open = addButton(band, p.open.name, p.open.of(m_form), true);
    open->move(8, 8);
    connectHandler(open, &TTabbedForm::btnOpenCGATSFileClick);

    // The file name starts 12 pixels past the open button; on the spectral page the import and
    // combine buttons come first and push it right.
    int nameLeft = open->geometry().right() + 12;
    if (which == MeasurementKind::Spectral) {
        // An instrument's export goes onto the road here, beside the spectral file it becomes.
        QPushButton* import =
            addButton(band, "btnImportInstrumentFile", m_form.btnImportInstrumentFile, false);
        import->move(nameLeft, 8);
        connectHandler(import, &TTabbedForm::btnImportInstrumentFileClick);
        // Repeated readings of the chart become one spectral file here too.
        QPushButton* combine =
            addButton(band, "btnCombineMeasurements", m_form.btnCombineMeasurements, false);
        // The combine button sits 6 pixels after the import button.
        combine->move(import->geometry().right() + 6, 8);
        connectHandler(combine, &TTabbedForm::btnCombineMeasurementsClick);
        nameLeft = combine->geometry().right() + 12;
    }
    QLabel* fileName = addLabel(band, p.fileName.name, p.fileName.of(m_form));
    fileName->move(nameLeft, 14);

    // Second row: Patches box, Columns box, file type.
    const int row = 48;
    int x = 8;
    // Each caption is centred on the 26-high row, so a 16-high label goes 5 pixels down, to y 53;
    // x then moves past it by its width plus 6.
    auto caption = [&](const FormControl<Label>& control) {
        QLabel* label = addLabel(band, control.name, control.of(m_form));
        label->setFont(boldFont(label));
        setTextColor(label, QPalette::WindowText, Colors::DarkBlue);
        label->adjustSize();
        label->move(x, row + (26 - label->height()) / 2);
        x += label->width() + 6;
    };
    // Number boxes are 80 wide, so x moves 96 pixels past each one.
    auto box = [&](const FormControl<NumberBox>& control) {
        QLineEdit* numberBox = addNumberBox(band, control.name, control.of(m_form));
        numberBox->move(x, row);
        x += numberBox->width() + 16;
    };
    caption(p.patchesCaption);
    box(p.patches);
    caption(p.columnsCaption);
    box(p.columns);
    QLabel* fileType = addLabel(band, p.fileType.name, p.fileType.of(m_form));
    // The file type label is centred the same way, but x is not moved on after it, so x is left at
    // its left edge.
    fileType->move(x, row + (26 - fileType->sizeHint().height()) / 2);
    // The begin and end boxes are hidden; they keep a place at the far end of the row.
    addNumberBox(band, p.begin.name, p.begin.of(m_form))->move(600, row);
    addNumberBox(band, p.end.name, p.end.of(m_form))->move(690, row);
    // The free end of the counts row (the begin and end boxes there are hidden); two lines of a
    // smaller type, since the band has no room for a row of its own.
    if (p.instrumentHint.member) {
        auto* hint = new QLabel(band);
        hint->setObjectName(QString::fromLatin1(p.instrumentHint.name));
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont small = hint->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        hint->setFont(small);
        setTextColor(hint, QPalette::WindowText, Colors::DarkBlue);
        // The hint starts 12 pixels after the file type's left edge, but never left of x 440; it
        // runs to 8 pixels short of the client width, so a left of 440 gives a width of 394.
        const int left = std::max(x + 12, 440);
        // It starts 4 pixels above the row and is 34 high, enough for two lines of the smaller
        // type.
        hint->setGeometry(left, row - 4, kClientWidth - 8 - left, 34);
        m_binding->bindLabel(hint, p.instrumentHint.of(m_form), false);
    }
    return band;
}

QLabel* TTabbedForm::addLabel(QWidget* parent, const char* name, Label& state) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps markup-like characters in file names and other texts from being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(state.Text);
    // The label is sized to its starting text; adjustSize is not called again here.
    label->adjustSize();
    m_binding->bindLabel(label, state);
    return label;
}

QLineEdit* TTabbedForm::addEdit(QWidget* parent, const char* name, Label& state) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setText(state.Text);
    setTextColor(edit, QPalette::Text, Colors::MidnightBlue);
    m_binding->bindEdit(edit, state);
    return edit;
}

QLineEdit* TTabbedForm::addNumberBox(QWidget* parent, const char* name, NumberBox& state) {
    QLineEdit* box = makeNumberBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The box starts empty; its value comes only from the binding.
    m_binding->bindNumberBox(box, state);
    return box;
}

QPushButton* TTabbedForm::addButton(QWidget* parent, const char* name, Button& state, bool bold) {
    auto* button = new QPushButton(state.Text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (bold)
        button->setFont(boldFont(button));
    // With auto-default off, a button never becomes the one that Enter presses.
    button->setAutoDefault(false);
    // The width is at least 170, or else the text's own width plus 6: a hint of 120 gives 170 and
    // one of 200 gives 206. The height is always 30.
    button->resize(std::max(170, button->sizeHint().width() + 6), 30);
    m_binding->bindButton(button, state);
    return button;
}

void TTabbedForm::connectHandler(QPushButton* button, void (TTabbedForm::*handler)(QObject*)) {
    // The clicked button is passed on as Sender, so one handler can serve several buttons and tell
    // them apart by their bound state.
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { dispatch([this, button, handler] { (this->*handler)(button); }); });
}

void TTabbedForm::layoutHeader() {
    const int w = width();
    m_header->setGeometry(0, 0, w, kHeaderHeight);
    m_toolBarLabel->setGeometry(0, 0, w, kHeaderHeight);
    // The Help button keeps its distance from the right edge.
    m_btnHelp->move(w - (kClientWidth - kHelpLeft), kHelpTop);
    // max keeps the height from going negative when the window is shorter than the header.
    m_tabs->setGeometry(0, kHeaderHeight, w, std::max(0, height() - kHeaderHeight));
}

void TTabbedForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutHeader();
}

void TTabbedForm::showEvent(QShowEvent* event) {
    // Showing the window again clears the close flag, so the handlers of a reopened window get
    // boxes again.
    m_closed = false;
    QWidget::showEvent(event);
}

void TTabbedForm::closeEvent(QCloseEvent* event) {
    // No question and nothing saved. A handler still on the stack finishes without further boxes;
    // the window itself lives until the event loop has returned.
    m_closed = true;
    // The close is accepted at once; a handler that is still running sees m_closed and winds down.
    event->accept();
}

// ---- handlers ----------------------------------------------------------------------------------

void TTabbedForm::dispatch(const std::function<void()>& handler) {
    // The depth counts nested dispatches, such as a handler started from another's event pump; it
    // rises before all three steps and falls after them.
    ++m_handlerDepth;
    // Each step is guarded on its own: a failure while taking the edits still lets the handler
    // run, and a failing handler still gets its redraw.
    RunGuarded(*m_toolkit, [this] { takeUserEdits(); });
    RunGuarded(*m_toolkit, handler);
    RunGuarded(*m_toolkit, [this] { syncFromState(); });
    // The preflight looks at the panes from the event loop, once the outermost handler is done.
    if (--m_handlerDepth == 0)
        m_preflight->inputsMayHaveChanged();
}

void TTabbedForm::FormCreate(QObject*) {
    m_form.FormCreate();
}

void TTabbedForm::btnHelpClick(QObject*) {
    TMisc::Open(*m_toolkit, helpAddress());
}

void TTabbedForm::btnOpenCGATSFileClick(QObject* Sender) {
    // buttonOf maps the clicked widget back to its state, whose Tag tells which reading kind was
    // meant; a sender that maps to nothing does nothing.
    if (const Button* button = m_binding->buttonOf(Sender))
        ::btnOpenCGATSFileClick(m_form, *m_toolkit, button->Tag);
}

void TTabbedForm::btnImportInstrumentFileClick(QObject*) {
    ::btnImportInstrumentFileClick(m_form, *m_toolkit);
}

void TTabbedForm::btnCombineMeasurementsClick(QObject*) {
    ::btnCombineMeasurementsClick(m_form, *m_toolkit);
}

void TTabbedForm::btnWriteSmoothingClick(QObject*) {
    ::btnWriteSmoothingClick(m_form, *m_toolkit, preflight::Gate());
}

void TTabbedForm::btnWriteUlvarClick(QObject*) {
    ::btnWriteUlvarClick(m_form, *m_toolkit, preflight::Gate());
}

void TTabbedForm::TabItem5Click(QObject*) {
    m_form.TabItem5Click();
}

void TTabbedForm::TimerRun(bool run) {
    // This does not go through dispatch, so it redraws the widgets itself once the state has
    // changed.
    m_form.TimerRun(run);
    syncFromState();
}

QString TTabbedForm::helpAddress() const {
    // The address is worked out from the folder of the running executable.
    return HelpPageAddress(QCoreApplication::applicationDirPath());
}

// ---- state <-> widgets -------------------------------------------------------------------------

void TTabbedForm::takeUserEdits() {
    m_binding->takeUserEdits();
}

bool TTabbedForm::redrawDue() const {
    // A redraw is due when none has been timed yet, or once the interval has passed: with 30 ms, a
    // pump 29 ms after the last redraw skips it and one at 30 ms redraws.
    return !m_sinceRedraw.isValid() || m_sinceRedraw.elapsed() >= m_redrawInterval;
}

void TTabbedForm::syncFromState() {
    // The clock restarts only when the binding reports that it drew something, so a sync that
    // changes nothing does not put off the next pump's redraw.
    if (m_binding->syncFromState())
        m_sinceRedraw.start();
}
