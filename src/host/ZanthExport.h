#pragma once

// Marks what libZanth exports; everything else stays hidden.
#define ZANTH_API __attribute__((visibility("default")))
