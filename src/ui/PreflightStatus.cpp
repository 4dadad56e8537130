/*
 * Keeps two preflight checks, smoothing and spec, up to date with the form, each with its own
 * status label, details link and cached report. Each hint that inputs may have changed starts a
 * zero-interval single-shot timer if it is not already running, so a burst of hints becomes one
 * refresh on a later pass of the event loop. refresh compares each side's Signature with the one
 * recorded at its last run. It reruns only a stale side that is on the active tab or shown in the
 * details window. run stores a new shared report and passes it to the status label and, when that
 * window shows the side, to the details window; row activations there come back through showRow to
 * select a line in a form pane.
 */
#include "ui/PreflightStatus.h"

#include "form/FormState.h"
#include "form/MeasurementKind.h"
#include "preflight/Preflight.h"
#include "ui/LinePane.h"
#include "ui/PreflightWindow.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

// Opaque ARGB text colours for the status label, chosen by StatusColour.
constexpr QRgb kClean = 0xFF1E7B1E;
constexpr QRgb kWarnings = 0xFFB36200;
constexpr QRgb kErrors = 0xFFC00000;

// The pane's generation, line count and last line serve as a cheap fingerprint of its contents; an
// empty pane records an empty last line.
void watchPane(const Memo& memo, quint64& generation, int& count, QString& last) {
    const LineList& lines = memo.Lines;
    generation = lines.generation();
    count = lines.Count();
    last = count > 0 ? lines.Get(count - 1) : QString();
}

} // namespace

PreflightStatus::PreflightStatus(QWidget* window, FormState& form, Toolkit& toolkit,
                                 std::function<bool()> handlerRunning, std::function<void()> syncWindow)
    : m_window(window), m_form(form), m_toolkit(toolkit), m_handlerRunning(std::move(handlerRunning)),
      m_syncWindow(std::move(syncWindow)), m_provider([](const FormState& f, Kind kind) {
          return kind == Kind::Spec ? preflight::SpecPreflight(f) : preflight::SmoothingPreflight(f);
      }),
      m_timer(new QTimer(this)) {
    // Tab indexes are compared with m_form.ActiveTab in refresh and with the index passed to
    // tabShown.
    m_smoothing.tab = 2;
    m_spec.tab = 4;
    // Single-shot with zero interval, so the refresh runs once control returns to the event loop.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
}

PreflightStatus::~PreflightStatus() {
    // The details window is a child of the main window but calls into this and the window's
    // toolkit, which go before the main window's children do.
    delete m_details.data();
}

PreflightWindow* PreflightStatus::detailsWindow() const {
    return m_details;
}

// The label is placed at `at` and stays hidden until showStatus has something to say. Its point
// size is scaled by fontScale, and the event filter turns a click on it into openDetails.
void PreflightStatus::addStatus(QWidget* band, Kind kind, QPoint at, double fontScale, const QWidget* after) {
    Side& s = side(kind);
    s.at = at;
    s.after = after;
    const bool spec = kind == Kind::Spec;
    s.label = new QLabel(band);
    s.label->setObjectName(spec ? QStringLiteral("labelPreflightSpec") : QStringLiteral("labelPreflight"));
    s.label->setTextFormat(Qt::PlainText);
    s.label->setCursor(Qt::PointingHandCursor);
    s.label->setToolTip(QStringLiteral("Show the preflight's details"));
    QFont f = s.label->font();
    f.setPointSizeF(f.pointSizeF() * fontScale);
    s.label->setFont(f);
    s.label->move(at);
    s.label->hide();
    s.label->installEventFilter(this);

    s.link = new QLabel(band);
    s.link->setObjectName(spec ? QStringLiteral("labelPreflightSpecDetails")
                               : QStringLiteral("labelPreflightDetails"));
    s.link->setTextFormat(Qt::RichText);
    s.link->setText(QStringLiteral("<a href=\"details\">Details…</a>"));
    s.link->setFont(f);
    s.link->hide();
    connect(s.link, &QLabel::linkActivated, this, [this, kind] { openDetails(kind); });
}

void PreflightStatus::setProvider(Provider provider) {
    m_provider = std::move(provider);
    // A new provider invalidates both cached reports even when their signatures still match.
    m_smoothing.stale = m_spec.stale = true;
    inputsMayHaveChanged();
}

void PreflightStatus::inputsMayHaveChanged() {
    // An already running timer is left alone, since its pending refresh covers this hint too.
    if (!m_timer->isActive())
        m_timer->start();
}

// Marks the side on the shown tab stale, so it reruns when seen even if its signature is
// unchanged.
void PreflightStatus::tabShown(int index) {
    for (Side* s : {&m_smoothing, &m_spec})
        if (s->tab == index)
            s->stale = true;
    inputsMayHaveChanged();
}

// The spec side fingerprints only memoOptimized, in slot 0. The smoothing side fingerprints the
// input and L*a*b* panes as well as the scrambled-swatch box and the patch count.
PreflightStatus::Signature PreflightStatus::signatureOf(Kind kind) const {
    Signature sig;
    if (kind == Kind::Spec) {
        watchPane(m_form.memoOptimized, sig.generation[0], sig.count[0], sig.last[0]);
        return sig;
    }
    watchPane(m_form.memoInput, sig.generation[0], sig.count[0], sig.last[0]);
    watchPane(m_form.memoCGATSLab, sig.generation[1], sig.count[1], sig.last[1]);
    sig.scrambled = m_form.cbScrambledSwatch.IsChecked;
    sig.patches = m_form.NumberBoxPatches.Value();
    return sig;
}

void PreflightStatus::refresh() {
    // Stopped in case refresh is called directly while a refresh is pending.
    m_timer->stop();
    // Inside a handler's pumps: the handler's end queues another look.
    if (m_handlerRunning && m_handlerRunning())
        return;
    for (Kind kind : {Kind::Smoothing, Kind::Spec}) {
        Side& s = side(kind);
        const Signature sig = signatureOf(kind);
        // Any changed part of the signature marks the side stale, and it stays stale until run()
        // clears it.
        if (!(sig == s.signature))
            s.stale = true;
        // A stale side that is not in view keeps its flag and runs once it is seen, through
        // tabShown or openDetails.
        const bool seen =
            m_form.ActiveTab == s.tab || (m_details && m_details->isVisible() && m_detailsKind == kind);
        if (s.stale && seen)
            run(kind);
    }
}

void PreflightStatus::run(Kind kind) {
    Side& s = side(kind);
    // The signature is recorded before the provider runs, matching the inputs the report is
    // computed from.
    s.signature = signatureOf(kind);
    s.stale = false;
    ++m_runs;
    // The report is shared, so the details window receives the same object the status label was
    // built from.
    s.report = std::make_shared<const preflight::PreflightReport>(m_provider(m_form, kind));
    showStatus(kind);
    if (m_details && m_detailsKind == kind)
        m_details->setReport(s.report);
}

QRgb PreflightStatus::StatusColour(const preflight::PreflightReport& report) {
    // Any error outranks warnings, and only a report with neither gets the clean colour.
    if (report.count(preflight::Severity::Error) > 0)
        return kErrors;
    if (report.count(preflight::Severity::Warning) > 0)
        return kWarnings;
    return kClean;
}

void PreflightStatus::showStatus(Kind kind) {
    Side& s = side(kind);
    // A side without addStatus has no label, but its report is still kept for the details window.
    if (!s.label)
        return;
    const preflight::PreflightReport& r = *s.report;
    // Nothing checked, nothing to say (no files yet).
    const bool nothing = r.rows.isEmpty() && r.findings.isEmpty();
    s.label->setText(preflight::StatusText(r));
    QPalette p = s.label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(StatusColour(r)));
    s.label->setPalette(p);
    s.label->adjustSize();
    // The check box's caption comes with the form's state, and its size with the caption.
    int x = s.at.x();
    if (s.after)
        x = std::max(x, s.after->x() + s.after->sizeHint().width() + 24);
    s.label->move(x, s.at.y());
    s.label->setVisible(!nothing);
    const bool problems = r.count(preflight::Severity::Error) + r.count(preflight::Severity::Warning) > 0;
    s.link->adjustSize();
    // The link sits 10 px right of the label's right edge, which is why the label is resized and
    // moved first.
    s.link->move(s.label->geometry().right() + 10, s.label->y());
    s.link->setVisible(!nothing && problems);
}

void PreflightStatus::openDetails(Kind kind) {
    Side& s = side(kind);
    // Reruns when there is no report, the side is stale, or the inputs changed since the last run,
    // so the window opens on a report that matches the current inputs.
    if (!s.report || s.stale || !(signatureOf(kind) == s.signature))
        run(kind);
    if (!m_details) {
        // Created on first use as a child of the main window. Its callbacks read m_detailsKind
        // when they fire, so an activated row maps to whichever side the window shows at that
        // time.
        m_details = new PreflightWindow(m_toolkit, m_window);
        m_details->onRowActivated = [this](int row, bool labPane) { showRow(m_detailsKind, row, labPane); };
        m_details->onReplaceWithRemeasurement = [this] {
            if (m_replaceHandler)
                m_replaceHandler();
        };
    }
    m_detailsKind = kind;
    m_details->setReport(s.report);
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

void PreflightStatus::showRow(Kind kind, int index, bool labPane) {
    const ReportPtr& report = side(kind).report;
    if (!report || index < 0 || index >= report->rows.size())
        return;
    const preflight::PreflightRow& row = report->rows[index];
    // A smoothing row goes to the L*a*b* pane when it has an L*a*b* line and either that pane was
    // asked for or it has no spectral line; spec rows always go to the optimized pane.
    const bool lab = kind == Kind::Smoothing && row.labLine >= 0 && (labPane || row.spectralLine < 0);
    const MeasurementKindInfo& target = MeasurementKindOf(kind == Kind::Spec ? MeasurementKind::Optimized
                                                          : lab              ? MeasurementKind::Lab
                                                                             : MeasurementKind::Spectral);
    const int line = lab ? row.labLine : row.spectralLine;
    // No moc for LinePane: findChild<LinePane*> would take any scroll area of that name.
    auto* pane =
        dynamic_cast<LinePane*>(m_window->findChild<QWidget*>(QString::fromLatin1(target.pane.name)));
    // Does nothing when there is no line, the pane is not found, the target tab is disabled, or
    // the line is past the end of the pane.
    if (line < 0 || !pane || !target.tab.of(m_form).Enabled || line >= pane->lineCount())
        return;
    // The tab is switched and the window synced to it before the line is selected and focused.
    m_form.ActiveTab = target.tabIndex;
    if (m_syncWindow)
        m_syncWindow();
    pane->selectLine(line);
    m_window->raise();
    m_window->activateWindow();
    pane->setFocus();
}

bool PreflightStatus::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release on either status label opens that side's details and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (Kind kind : {Kind::Smoothing, Kind::Spec})
            if (watched == side(kind).label) {
                openDetails(kind);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}
