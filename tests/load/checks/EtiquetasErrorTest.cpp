// The place tag of a check's step-log error line, as the consolidated load
// writes it.

#include "ContextoPrueba.h"
#include "Fixtures.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// A consultation line whose invoice look-up fails in the database.
TEST(EtiquetasError, LineaDeErrorDeUnChequeoConSuEtiqueta)
{
    // The three cases vary the load variant and the kind of sender, and the tag " 4 " with its
    // closing space appears only where both the load is consolidated and the sender is a provider.
    // Since endsWith is checked, the other two also prove that nothing follows the message.
    const struct
    {
        const char *caso;
        LoadVariant variante;
        bool proveedor;
        const char *fin; // what the step-log line ends with
    } casos[] = {
        {"consolidada, prestador", LoadVariant::Consolidada(), true, "se perdió la conexión 4 "},
        {"consolidada, administradora", LoadVariant::Consolidada(), false, "se perdió la conexión"},
        {"general, prestador", LoadVariant::General(), true, "se perdió la conexión"},
    };
    for (const auto &c : casos) {
        ContextoPrueba p({}, c.variante);
        QString linea = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt")).first();
        const TablaCampos *tabla = &kCheckRipsAC;
        QString remision = QStringLiteral("050010000101000123");
        // The context starts out as a provider's. An administrator needs its own code, flags,
        // table, line and set key changed together, or the record would be checked against the
        // wrong structure.
        if (!c.proveedor) {
            p.ctx->MatrizControl.first().codigo = QStringLiteral("EPS001");
            p.ctx->RipsIPS = false;
            p.ctx->RipsEAS = true;
            linea = lineasFixture(QStringLiteral("consultas/AC000457_eas.txt")).first();
            tabla = &kCheckRipsACEAS;
            remision = QStringLiteral("EPS001000457");
        }
        // Makes the store fail its look-ups, so the record is rejected by a database error and not
        // by its content.
        p.almacen->fallar = true;
        const ResultadoRegistro r = CheckRips(*p.ctx, *tabla, linea, 1, remision);
        EXPECT_FALSE(r.aceptado) << c.caso;
        const QString pasos = p.monitor.textoPasos();
        // The step log begins with a line break, so section 0 is empty and section 1 is the first
        // line written.
        const QString primera = pasos.section(u'\n', 1, 1);
        EXPECT_TRUE(primera.startsWith(QLatin1String("      Error En Proceso: "))) << c.caso << ": " << pasos.toStdString();
        EXPECT_TRUE(primera.endsWith(QString::fromUtf8(c.fin))) << c.caso << ": " << primera.toStdString();
    }
}

} // namespace
