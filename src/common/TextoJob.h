#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace norvane {

// One stretch of the job text with its font: bold or not, and a point size
// (0: the box's own size).
struct TramoJob
{
    QString texto;
    bool negrita = false;
    int puntos = 0;
};

// The job of a run as the process window prints it: a fixed header with the
// authority's name and the server date, the whole step log, the whole result
// log and a closing credit line. Logs go in as they are, with their own
// leading line feeds; every line feed is "\n".
QList<TramoJob> ComponerJob(const QDate &fechaSistema, const QString &nombreEntidad, const QString &textoPasos,
                            const QString &textoProceso);

// The plain text of the stretches, joined.
QString TextoPlanoJob(const QList<TramoJob> &tramos);

extern const QString kCreditoJob;

} // namespace norvane
