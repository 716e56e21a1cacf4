#pragma once

class Plattform;
class QWidget;

// "Importprotokoll…": the runs of the journal, newest first, in a table.
namespace Importprotokoll {

// Shows the window modally, or a message when the journal cannot be read.
void zeigen(Plattform &plattform, QWidget *eltern);

}
