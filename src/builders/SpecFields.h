#pragma once

class LineList;

// The spectral values of an optimized file start at the first field whose name starts with "SPEC"
// (letter case matters) on the line below BEGIN_DATA_FORMAT; the spec build copies from there to
// the end of each row. Returns that field's 0-based index, -1 when no name qualifies.
//
// Odd headers, as the build has always read them: without a BEGIN_DATA_FORMAT line the names are
// read from line 0, and a document that ends on its BEGIN_DATA_FORMAT line has no names.
int FirstSpecField(const LineList& document);

// What the name of a spectral field starts with.
inline constexpr char kSpecFieldPrefix[] = "SPEC";
