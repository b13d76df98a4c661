/*
 * Builds the job text as a list of stretches, each with its own weight and size, and can flatten
 * it. ComponerJob fixes the order of header, steps, results and closing lines; TextoPlanoJob joins
 * the texts in that order and drops the fonts.
 */
#include "common/TextoJob.h"

namespace norvane {

const QString kCreditoJob = QStringLiteral("Norvane - Módulo Administrador de Rips");

QList<TramoJob> ComponerJob(const QDate &fechaSistema, const QString &nombreEntidad, const QString &textoPasos,
                            const QString &textoProceso)
{
    const QString marca = QStringLiteral(" ....<> ");
    QList<TramoJob> t;
    t << TramoJob{marca + QStringLiteral("\n\n")
                      + QStringLiteral("   Norvane - ") + nombreEntidad + QStringLiteral("\n\n")
                      + QString(18, u' ') + fechaSistema.toString(QStringLiteral("dd/MM/yyyy")) + u'\n'
                      + QStringLiteral("     ... <JOB> ... Importación de RIPS\n\n")
                      + QStringLiteral("              ====> Secuencia Ejecutada:\n\n"),
                  true};
    // The step log and the marker that closes it share one plain stretch, so the bold header
    // before and the bold result after stay separate.
    t << TramoJob{textoPasos + marca + QStringLiteral("\n\n\n\n"), false};
    t << TramoJob{QStringLiteral("              ====> Resultado de Proceso :\n\n") + textoProceso, true};
    t << TramoJob{marca + QStringLiteral("\n\n"), false};
    t << TramoJob{QStringLiteral("     ... <FIN JOB> ... \n.\n.\n\n"), true};
    // The credit alone sets a point size, 8; the others leave it at 0.
    t << TramoJob{kCreditoJob, true, 8};
    return t;
}

QString TextoPlanoJob(const QList<TramoJob> &tramos)
{
    QString r;
    for (const TramoJob &t : tramos)
        r += t.texto;
    return r;
}

} // namespace norvane
