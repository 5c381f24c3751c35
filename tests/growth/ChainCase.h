#pragma once

#include <string>

// A case whose objects N0, N1, ... form a chain: each is attached to the next
// by Next and to the one before by Back, so a search through attachments
// meets every object again from the one after it. Every object has a
// Temperature (300 + its place in the chain) and a Profile over three points
// (1, 2, 3, ...: as many as `profilePoints`).
enum class ChainTags {
  kLastObject,   // only the last object's Temperature carries the tag "Key"
  kEveryObject,  // every object's Temperature does
};

std::string ChainCaseJson(int objects, ChainTags tags, int profilePoints = 3);

// "Next:Next:...:Next" with `steps` names, for DATA and SubObject.
std::string NextSteps(int steps);
