/*
 * Launches each printed document through the function its window uses and reads the texts of its
 * first page, where the office's name must come first and the document's title second. A table
 * pairs every document with its launcher and the viewer slot to inspect; one loop runs them all,
 * each with its own ControlReportes. The job log is plain text, so a separate test looks for its
 * heading line.
 */
#include "common/TextoJob.h"
#include "institutions/ReporteRecursos.h"
#include "load/storage/ListadoEnVisor.h"
#include "reception/Impresiones.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <functional>

using namespace norvane;

namespace {

const QString kOficina = QStringLiteral("Secretaría de Salud de Prueba");

// Every document the program prints, as its window launches it: the office's
// name heads its first page, above the document's own title.
class OficinaEnImpresos : public prueba::PruebaBD
{
protected:
    // No rows are inserted for the documents, so the heading has to appear even when there is
    // nothing to list.
    bool conSemillas() const override { return false; }
};

struct Impreso
{
    const char *documento;
    int ranura; // the viewer slot the document lands in
    // Receives the control instead of holding one, so that the loop can hand each document a new
    // one.
    std::function<void(reporte::ControlReportes &)> lanzar;
};

TEST_P(OficinaEnImpresos, LaOficinaEncabezaCadaImpreso)
{
    // Builds a launcher for one file type. The inner lambda copies tipo because it runs in the
    // loop, long after this call has returned.
    const auto rechazos = [](TipoArchivo tipo) {
        return [tipo](reporte::ControlReportes &c) {
            ImpresionRechazos i;
            AbrirListadoRechazos(c, i, tipo, QStringLiteral("ADMIN"), QStringLiteral("050010000101 - CLINICA X"),
                                 kOficina);
        };
    };
    // These data objects have to stay alive until the loop ends: the launchers below capture them
    // by reference.
    DatosImpresionRecepcion recepcion;
    recepcion.numeroDigitado = QStringLiteral("000123");
    recepcion.operador = QStringLiteral("ADMIN");
    recepcion.nombreEntidad = kOficina;
    DatosMovimiento movimiento;
    movimiento.modo = 1;
    // A period of a single day, with both ends on the same date.
    movimiento.desde = movimiento.hasta = QDate(2011, 3, 1);
    movimiento.operador = QStringLiteral("ADMIN");
    movimiento.nombreEntidad = kOficina;
    // Copied after the common fields are set, so only the mode differs. With mode 1 the slots 1 to
    // 3 are inspected, with 999 only slot 1.
    DatosMovimiento generales = movimiento;
    generales.modo = 999;
    DatosCertificadoCargue cargue;
    cargue.nombreEntidad = kOficina;
    // One launch fills several slots. The three reception rows therefore repeat the same launch
    // and differ only in the slot they look at; the deliveries and the load certificate work the
    // same way.
    const auto recibir = [&](reporte::ControlReportes &c) { ImprimirRecepcion(c, recepcion, true); };
    const auto entregas = [&](reporte::ControlReportes &c) { ImprimirMovimiento(c, movimiento); };
    const auto certificarCargue = [&](reporte::ControlReportes &c) { ImprimirCertificadoCargue(c, cargue); };

    const Impreso impresos[] = {
        {"rechazos del archivo de control", 1, rechazos(TipoArchivo::CT)},
        {"rechazos de facturas", 1, rechazos(TipoArchivo::AF)},
        {"rechazos de descripción", 1, rechazos(TipoArchivo::AD)},
        {"rechazos de usuarios", 1, rechazos(TipoArchivo::US)},
        {"rechazos de consultas", 1, rechazos(TipoArchivo::AC)},
        {"rechazos de procedimientos", 1, rechazos(TipoArchivo::AP)},
        {"rechazos de urgencias", 1, rechazos(TipoArchivo::AU)},
        {"rechazos de hospitalización", 1, rechazos(TipoArchivo::AH)},
        {"rechazos de recién nacidos", 1, rechazos(TipoArchivo::AN)},
        {"rechazos de medicamentos", 1, rechazos(TipoArchivo::AM)},
        {"rechazos de otros servicios", 1, rechazos(TipoArchivo::AT)},
        {"rechazos de una importación de afiliados", 1,
         [](reporte::ControlReportes &c) {
             ImpresionRechazos i;
             AbrirListadoImportacion(c, i, QStringLiteral("2103170"), QStringLiteral("ADMIN"), QString(), kOficina);
         }},
        {"orden de procesamiento", 1, recibir},
        {"certificado de recepción", 2, recibir},
        {"control de facturación de la recepción", 3, recibir},
        {"entregas reportadas", 1, entregas},
        {"entregas no reportadas", 2, entregas},
        {"control de facturación del período", 3, entregas},
        {"entregas reportadas (generales)", 1, [&](reporte::ControlReportes &c) { ImprimirMovimiento(c, generales); }},
        {"carta de cargue", 1, certificarCargue},
        {"certificado de cargue", 2, certificarCargue},
        {"recursos de una institución", 1,
         [](reporte::ControlReportes &c) {
             // An empty text is the success answer of this call, so its problems would show here
             // as well as in fallas.
             EXPECT_EQ(instituciones::ConsultarReporte(c, QStringLiteral("050010000101"), kOficina), QString());
         }},
    };
    for (const Impreso &i : impresos) {
        // Adds the document's name to any failure below, which would otherwise not tell which row
        // of the table it came from.
        SCOPED_TRACE(i.documento);
        QStringList fallas;
        // A new control for each document: a slot filled by the previous one could otherwise pass
        // for this one's. Both callbacks only collect their text, so a problem reaches the test
        // instead of a dialog.
        reporte::ControlReportes control(db(), base().carpeta(),
                                         {[&](int, const QString &t) {
                                              fallas << t;
                                              return false;
                                          },
                                          [&](const QString &t) { fallas << t; }});
        i.lanzar(control);
        // Checked before the slot, so that a failed launch reports its own message and not merely
        // an empty slot.
        ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        ASSERT_TRUE(control.ocupada(i.ranura));
        reporte::ReporteCargado &r = control.reporte(i.ranura);
        const QStringList textos = r.documento().textosPagina(0);
        // The two positions read below must exist; at() on a shorter list would abort the program.
        ASSERT_GE(textos.size(), 2);
        // Case is ignored because a document may print the office in capitals.
        EXPECT_EQ(textos.at(0).compare(kOficina, Qt::CaseInsensitive), 0) << textos.at(0).toStdString();
        // The second text must be the title of the report itself, which also shows that the slot
        // holds a titled document and not just the office's name.
        EXPECT_EQ(textos.at(1).trimmed().toStdString(), r.titulo().trimmed().toStdString());
    }
}

// The job log a load prints names the office under the program's name.
TEST(OficinaEnElJob, ElJobNombraLaOficina)
{
    const QStringList lineas = TextoPlanoJob(ComponerJob(QDate(2024, 3, 5), kOficina, QString(), QString())).split(u'\n');
    // The list is searched for a whole line, so the three leading blanks and the absence of
    // anything after the name are part of the check.
    EXPECT_TRUE(lineas.contains(QStringLiteral("   Norvane - ") + kOficina));
}

NORVANE_EN_AMBOS_MOTORES(OficinaEnImpresos);

} // namespace
