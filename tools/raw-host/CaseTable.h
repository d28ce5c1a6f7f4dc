#pragma once

#include "CaseContext.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// One row of the table: one hostile call (or a few variants of one) and what it must get.
struct Case
{
    std::string group;    // the class of fault ("1 block maximum"), or "holds" for what held before
    std::string name;     // the call, with its arguments
    std::string expected; // what it must get, in a few words
    std::function<void (CaseContext&)> run;
    std::chrono::milliseconds timeLimit{0}; // 0: the runner's default
};

using CaseList = std::vector<Case>;

// The rows, class by class.
void addBlockMaximumCases (CaseList&);   // 1
void addProcessDataCases (CaseList&);    // 2
void addParameterValueCases (CaseList&); // 3
void addStreamCases (CaseList&);         // 4
void addIndexCases (CaseList&);          // 5
void addInterfaceQueryCases (CaseList&); // 5: queryInterface without an answer pointer or an ID
void addConnectionCases (CaseList&);     // 6
void addEditorViewCases (CaseList&);     // 7
void addAllocationCases (CaseList&);     // 8
void addBusArrangementCases (CaseList&); // 9
void addHoldingCases (CaseList&);        // what already held before: keep it

CaseList allCases();
