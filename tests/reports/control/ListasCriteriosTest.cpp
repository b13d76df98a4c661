/*
 * Checks the criteria lists of the control reports against a real database: the institution,
 * municipality and regional loaders run in turn on one list object, which reports its progress
 * through a callback. The recorded status texts depend on the order of these calls, so a loader
 * call added before they are compared changes the expected sequence.
 */
#include "FixtureSalud.h"
#include "reports/control/ListasCriterios.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::control;
using namespace norvane::prueba;

namespace {

class ListasControl : public PruebaSalud
{
};

TEST_P(ListasControl, ListasEstadosYPreseleccion)
{
    QStringList estados;
    // Built before the extra institution is inserted, so that row can show up below only if the
    // loader queries at each call.
    const ListasCriterios listas(db(), QStringLiteral("05001"), QStringLiteral("05088"),
                                 [&](const QString &t) { estados << t; });
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {QStringLiteral("0000000000"), QStringLiteral("A SIN CODIGO"), QStringLiteral("05001"), QStringLiteral("AC")});

    const ListaInstituciones ips = listas.CargaInstituciones();
    EXPECT_EQ(ips.nombres, (QStringList{kTodasInstituciones, QStringLiteral("A SIN CODIGO"), QStringLiteral("IPS NORTE"),
                                        QStringLiteral("IPS SUR")}));
    // Codes pair with names by index; the entry for all institutions carries an empty code.
    EXPECT_EQ(ips.codigos, (QStringList{QString(), QStringLiteral("0000000000"), QStringLiteral("050010000101"),
                                        QStringLiteral("050020000201")}));
    // The alarm window's form: empty first name, the zero code left out.
    const ListaInstituciones alarmas = listas.CargaInstituciones(QString(), QStringLiteral("0000000000"));
    EXPECT_EQ(alarmas.nombres, (QStringList{QString(), QStringLiteral("IPS NORTE"), QStringLiteral("IPS SUR")}));
    EXPECT_EQ(alarmas.codigos.size(), alarmas.nombres.size());

    const ListaFiltro mun = listas.CargarCmbMunicipios();
    ASSERT_EQ(mun.size(), 4); // the department's three and the empty entry
    EXPECT_EQ(mun[listas.preseleccion(mun)].texto, QStringLiteral("BELLO"));
    const ListaFiltro reg = listas.CargarCmbRegional();
    EXPECT_EQ(reg.size(), 3);
    EXPECT_EQ(listas.preseleccion(reg), -1); // no regional is coded 5088

    // An institution load reports its start and then "Listo"; the municipality and regional loads
    // report only their start.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Cargando Instituciones..."), QStringLiteral("Listo"),
                                    QStringLiteral("Cargando Instituciones..."), QStringLiteral("Listo"),
                                    QStringLiteral("Cargando Municipios..."), QStringLiteral("Cargando Regionales...")}));

    // No rows: the lists keep their first entry alone.
    db().ejecutar(QStringLiteral("DELETE FROM Institucion"));
    // Both tables are emptied so that the first entry is shown not to come from a row.
    db().ejecutar(QStringLiteral("DELETE FROM Regional"));
    EXPECT_EQ(listas.CargaInstituciones().nombres, QStringList{kTodasInstituciones});
    EXPECT_EQ(listas.CargarCmbRegional().size(), 1);
}

NORVANE_EN_AMBOS_MOTORES(ListasControl);

} // namespace
