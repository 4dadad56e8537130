/*
 * Holds one table that ties each measurement kind to its tab, pane, controls, open dialog and
 * required format line; it is built on first use and shared by every lookup. MeasurementKindOf
 * indexes the table by the enum value minus one and MeasurementKindOfTag searches it, so both
 * depend on the rows staying in Tag order 1, 2, 3. The format lines are also built once and
 * returned by reference.
 */
#include "form/MeasurementKind.h"

#include "doc/SpectralBands.h"

namespace {

// Pairs a pointer to a FormState member with its widget name; the null entry has to spell out
// <Label>, since a null pointer gives nothing to deduce T from.
template <class T> constexpr FormControl<T> control(T FormState::*member, const char* name) {
    return {member, name};
}

} // namespace

const std::array<MeasurementKindInfo, 3>& MeasurementKinds() {
    using F = FormState;
    // The spectral and L*a*b* rows share dlgOpenMeasurementFile. The optimized row uses its own
    // dialog and has no format line, no message and no instrument hint, and it keeps its file-type
    // caption.
    static const std::array<MeasurementKindInfo, 3> kinds{{
        {MeasurementKind::Spectral, "spectral", control(&F::TabItem1, "TabItem1"), 0,
         control(&F::memoInput, "memoInput"), control(&F::btnOpenSpecMeasurement, "btnOpenSpecMeasurement"),
         control(&F::labelMeasurementFileName, "labelMeasurementFileName"),
         control(&F::LabelMeasureFileType, "LabelMeasureFileType"), control(&F::LabelPatches, "LabelPatches"),
         control(&F::NumberBoxPatches, "NumberBoxPatches"), control(&F::LabelColumns, "LabelColumns"),
         control(&F::NumberBoxColumns, "NumberBoxColumns"),
         control(&F::NumberBoxBeginData, "NumberBoxBeginData"),
         control(&F::NumberBoxEndData, "NumberBoxEndData"), &F::dlgOpenMeasurementFile, &SpectralFormatLine,
         "Input File Incorrect: The File Should be the Ulvar Spectral CGATS File", true,
         control(&F::labelInstrumentHint, "labelInstrumentHint")},
        {MeasurementKind::Lab, "lab", control(&F::TabItem2, "TabItem2"), 1,
         control(&F::memoCGATSLab, "memoCGATSLab"),
         control(&F::btnOpenLabMeasuremdent, "btnOpenLabMeasuremdent"),
         control(&F::labelLabFileName, "labelLabFileName"), control(&F::LabelLabFileType, "LabelLabFileType"),
         control(&F::LabelPatchesLab, "LabelPatchesLab"),
         control(&F::NumberBoxPatchesLab, "NumberBoxPatchesLab"),
         control(&F::LabelColumnsLab, "LabelColumnsLab"),
         control(&F::NumberBoxColumnsLab, "NumberBoxColumnsLab"),
         control(&F::NumberBoxBeginDataLab, "NumberBoxBeginDataLab"),
         control(&F::NumberBoxEndDataLab, "NumberBoxEndDataLab"), &F::dlgOpenMeasurementFile, &LabFormatLine,
         "Input File Incorrect: The File Should be the Ulvar L*a*b* CGATS File", true,
         control(&F::labelInstrumentHintLab, "labelInstrumentHintLab")},
        {MeasurementKind::Optimized, "optimized", control(&F::TabItem4, "TabItem4"), 3,
         control(&F::memoOptimized, "memoOptimized"), control(&F::btnOpenOptimized, "btnOpenOptimized"),
         control(&F::LabelOptimizedFileName, "LabelOptimizedFileName"), control(&F::Label3, "Label3"),
         control(&F::Label1, "Label1"), control(&F::NumberBoxPatchesOptimized, "NumberBoxPatchesOptimized"),
         control(&F::Label2, "Label2"), control(&F::NumberBoxColumnsOptimized, "NumberBoxColumnsOptimized"),
         control(&F::NumberBoxBeginDataOptimized, "NumberBoxBeginDataOptimized"),
         control(&F::NumberBoxEndDataOptimized, "NumberBoxEndDataOptimized"), &F::dlgOpenOptimizedFile,
         nullptr, nullptr, false, control<Label>(nullptr, nullptr)},
    }};
    return kinds;
}

const MeasurementKindInfo& MeasurementKindOf(MeasurementKind kind) {
    // Spectral (1) reads row 0 and Optimized (3) reads row 2.
    return MeasurementKinds()[static_cast<std::size_t>(kind) - 1];
}

// Searches the three rows in turn; a Tag of 0 or 4 gives nullopt.
std::optional<MeasurementKind> MeasurementKindOfTag(int tag) {
    for (const MeasurementKindInfo& info : MeasurementKinds())
        if (static_cast<int>(info.kind) == tag)
            return info.kind;
    return std::nullopt;
}

const QString& SpectralFormatLine() {
    // Adds 10 characters for "SAMPLE_ID ", 36 names of 12 characters, 35 blanks between them and
    // one at the end: 478 in all.
    static const QString line = QStringLiteral("SAMPLE_ID ") + SpectralFieldNames().join(u' ') + u' ';
    return line;
}

const QString& LabFormatLine() {
    // The trailing blank is part of the line a file must match.
    static const QString line = QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B ");
    return line;
}
