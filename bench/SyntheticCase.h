#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A synthetic plant for benchmarks: streams with compositions over
// components, columns with stage profiles and K-values, tagged variables,
// and templates that use every layout.
struct SyntheticSize {
  int streams = 100;
  int columns = 4;
  int components = 20;
  int stages = 30;
  int tagsPerStream = 2;
};

// A size whose templates make about `cells` cells in all.
SyntheticSize SizeForCells(std::int64_t cells);
// The cells the templates make for `size` (as the layouts count them).
std::int64_t CellCount(const SyntheticSize& size);

std::string SyntheticCaseJson(const SyntheticSize& size);
// The template for every stream: by-position and by-line tables, a
// one-column table with duplicates and calculated cells, a data group, a
// path filter and a unique-tag search.
std::string StreamTemplate();
// The template for every column: variables over one and two flexible
// dimensions, by line, and an inverted data group.
std::string ColumnTemplate();

// The plant written into `folder`: plant.case.json, stream.xml, column.xml and
// plant.job.json, the job that lays the templates out for every stream and
// column into plant.xlsx (`telm-workbook generate --job plant.job.json`).
void WriteSyntheticPlant(const SyntheticSize& size, const std::filesystem::path& folder);
