/*
 * Builds the whole table by letting each class append its rows; this order is also the order of
 * the printed report.
 */
#include "CaseTable.h"

CaseList allCases()
{
    CaseList cases;
    addBlockMaximumCases (cases);
    addProcessDataCases (cases);
    addParameterValueCases (cases);
    addStreamCases (cases);
    addIndexCases (cases);
    addInterfaceQueryCases (cases);
    addConnectionCases (cases);
    addEditorViewCases (cases);
    addAllocationCases (cases);
    addBusArrangementCases (cases);
    addHoldingCases (cases);
    return cases;
}
