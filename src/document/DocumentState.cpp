/*
 * Defines the document's shared flags, all false at program start.
 */
#include "document/DocumentState.h"

bool DocumentModified = false;
bool PrintingActive = false;
bool DraftViewShown = false;
bool FieldDraftPaint = false;
