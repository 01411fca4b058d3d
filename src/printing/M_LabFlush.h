#pragma once

struct LabPrinterSettings;
class PrintRun;

// Printing the print queue: its labels in queue order, a page of the stock at a time, each at its
// slot's writing position on the current printer, and the alignment mark of the writing-offsets
// dialog.  All of it works on the saved settings gLabPrtSaved.

// Prints the full pages of the queue, and with `printPartial` the last page too.  The labels of a
// print job are deleted with their layouts when the printer has taken the job; a job it does not
// take leaves them queued and says so.  On a printer of the system a print job ends after the page
// that takes it to 100 labels or more; a PDF file takes every page in one job.  A label without a
// layout is asked about once and stays queued; a label that cannot be drawn stays queued too.
// Every path ends the print job, gives the printer its page back and closes the queue.  False when
// a page could not be printed, a job was not taken, or after a logged failure.
bool LPB_Flush(bool printPartial, PrintRun& print);

// The alignment mark at the start slot: a box as wide as a label and as deep as the brand
// imprint, with both diagonals, printed as a document of its own.
bool LPB_AlignPrinter();
