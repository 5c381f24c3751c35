#pragma once

// Marks what the plug-in exports; everything else stays hidden.
#define TELM_API __attribute__((visibility("default")))
