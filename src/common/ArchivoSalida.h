#pragma once

#include <QSaveFile>
#include <QString>

namespace norvane {

// A file the program writes whole: QSaveFile, written beside its final name
// and put in place by commit(). Refused when it would land on a file of the
// program's database (RechazoDeEscritura): QSaveFile follows a symbolic
// link and puts its file in place of the link's target, so the target is
// looked at when the file is opened, and the file written there, by its
// resolved name. Putting it in place then replaces that name, never what a
// link made meanwhile would name.
class ArchivoSalida : public QSaveFile
{
public:
    explicit ArchivoSalida(const QString &ruta = {});

    // False, errorString() and rechazo() the operator's message, over a
    // file of the database.
    bool open(OpenMode modo) override;

    // Why open() refused the file as the database's; empty otherwise.
    const QString &rechazo() const { return m_rechazo; }

private:
    QString m_rechazo;
};

} // namespace norvane
