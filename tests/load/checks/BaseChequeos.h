#pragma once

#include "BaseDePrueba.h"
#include "ContextoPrueba.h"
#include "Fixtures.h"

#include "db/Dialect.h"
#include "load/checks/ChequeoRegistro.h"
#include "load/checks/TablasCodigo.h"

#include <gtest/gtest.h>

namespace norvane::prueba {

// The remission keys of the provider set (050010000101) and of the
// administrator set (EPS001) of the fixtures under checks/.
inline const QString kRemisionIps = QStringLiteral("050010000101000123");
inline const QString kRemisionEas = QStringLiteral("EPS001000457");

// A line of a fixture file and what its check answers: the verdict and the
// messages, one rejection row each, in field order.
struct CasoLinea
{
    int linea; // 1-based
    bool aceptado;
    QStringList mensajes;
};

// The key terms of a result as "column=value".
inline QStringList claveComoTexto(const ResultadoRegistro &r)
{
    QStringList l;
    for (const TerminoClave &t : r.clave)
        l << QString(t.columna) + u'=' + t.valor;
    return l;
}

// Record checks on a real database: the test writes a few code rows and
// stored records, the run loads its code tables as a load does, and the
// cross-checks (invoices, patients, contracted ownership) read the database.
// The server date is 15/06/2008.
class PruebaChequeos : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        for (const char *c : {"CC", "TI", "CE", "RC", "PA", "AS", "MS", "NI"})
            insertar("Tipo_Documento (Cod_Tipo_Documento)", {QString::fromLatin1(c)});
        insertar("Municipio (Cod_Municipio)", {QStringLiteral("05001")});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)",
                 {QStringLiteral("EPS001"), QStringLiteral("EPS UNO")});
        for (int i = 1; i <= 15; ++i)
            insertar("Tipo_Causa_Externa (Cod_Causa_Externa)", {QString::number(i).rightJustified(2, u'0')});
        for (int i = 1; i <= 10; ++i)
            insertar("Tipo_Consulta (Cod_Consulta)", {QString::number(i).rightJustified(2, u'0')});
        // Diagnoses without limits, and one for males only.
        for (const char *c : {"J069", "J189", "I219"})
            insertar("Diagnostico (Cod_Dx)", {QString::fromLatin1(c)});
        insertar("Diagnostico (Cod_Dx, Sexo)", {QStringLiteral("N40X"), 0});
        insertar("DiagnosticoCIE9 (Cod_Dx)", {QStringLiteral("4659")});
        insertar("Cups (Cod_Cups, Cod_seccion)", {QStringLiteral("890201"), QStringLiteral("00")});
        insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
        insertar("Medicamento1830 (Cod_Medicamento, Cod_Medicamento228)",
                 {QStringLiteral("12345"), QStringLiteral("19812345")});
        nuevoContexto();
    }

    // A new run with these parameters, on the provider set.
    void nuevoContexto(ParametrosCarga p = {})
    {
        if (!p.FechaSistema.isValid())
            p.FechaSistema = QDate(2008, 6, 15);
        if (p.MunicipioUso.isEmpty())
            p.MunicipioUso = QStringLiteral("05001");
        ctx.reset();
        ctx = std::make_unique<LoadContext>(LoadVariant::General(), p, &db(), monitor);
        ctx->rechazos = &rechazos;
        ASSERT_EQ(cargarCodigosCarga(*ctx), QString());
        ctx->matrizCodIps.cargar(QStringLiteral("050010000101"), QStringLiteral("050010000101"));
        ctx->matrizCodIps.cargar(QStringLiteral("050010000201"), QStringLiteral("050010000201"));
        conjunto(QStringLiteral("050010000101"));
    }

    // The control file's code: a provider (7 to 12 characters) or an
    // administrator (fewer than 7).
    void conjunto(const QString &codigo)
    {
        ctx->MatrizControl = {
            EntradaControl{codigo, QString(), QString(), QStringLiteral("1"), QStringLiteral("31/05/2008")}};
        ctx->RipsEAS = codigo.size() < 7;
        ctx->RipsIPS = !ctx->RipsEAS;
    }

    // --- stored records the cross-checks find

    void guardarFactura(const QString &ips, const QString &numero, const QDate &inicio)
    {
        insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Inicio, Tipo_RIPS)",
                 {kRemisionIps, ips, numero, db().dialecto().valorFecha(inicio), QStringLiteral("G")});
    }

    void guardarUsuario(const QString &tipo, const QString &numero, const QString &remision, int edad,
                        int unidad, const QString &sexo)
    {
        insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Edad, Tipo_Edad, Sexo, Tipo_RIPS)",
                 {remision, tipo, numero, edad, unidad, sexo, QStringLiteral("G")});
    }

    // The patient of the fixtures (CC 1020304050, 30 years, female) as a
    // stored user of the remission.
    void guardarPaciente(const QString &remision)
    {
        guardarUsuario(QStringLiteral("CC"), QStringLiteral("1020304050"), remision, 30, 1,
                       QStringLiteral("F"));
    }

    // A stored detail row of a provider's invoice (the contracted
    // ownership rules read them).
    void guardarDetalle(const char *tabla, const QString &factura, const QString &tipo, const QString &numero,
                        const QDate &fechaFactura)
    {
        insertar(
            (QLatin1String(tabla) +
             QLatin1String(" (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Factura, "
                           "Tipo_RIPS)"))
                .toLatin1()
                .constData(),
            {kRemisionIps, QStringLiteral("050010000101"), factura, tipo, numero,
             db().dialecto().valorFecha(fechaFactura), QStringLiteral("C")});
    }

    void insertar(const char *tablaYColumnas, const QVariantList &valores)
    {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        db().ejecutar(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                          .arg(QLatin1String(tablaYColumnas), marcas.join(QStringLiteral(", "))),
                      valores, "datos de prueba");
    }

    // --- running the checks

    ResultadoRegistro revisar(const TablaCampos &tabla, const QString &linea, qint64 num,
                              const QString &remision)
    {
        rechazos.filas.clear();
        return CheckRips(*ctx, tabla, linea, num, remision);
    }

    // Every line of the fixture through the check: verdict and messages,
    // both as the result holds them and as rejection rows.
    void revisarArchivo(const TablaCampos &tabla, const QString &fixture, const QString &remision,
                        const QList<CasoLinea> &casos)
    {
        const QStringList lineas = lineasFixture(fixture);
        ASSERT_EQ(lineas.size(), casos.size()) << fixture.toStdString();
        for (const CasoLinea &c : casos) {
            SCOPED_TRACE(fixture.toStdString() + ", línea " + std::to_string(c.linea));
            const ResultadoRegistro r = revisar(tabla, lineas.at(c.linea - 1), c.linea, remision);
            EXPECT_EQ(r.aceptado, c.aceptado);
            EXPECT_EQ(rechazos.mensajes(), c.mensajes);
            QStringList enResultado;
            for (const MensajeCampo &m : r.mensajes)
                enResultado << m.texto;
            EXPECT_EQ(enResultado, c.mensajes);
        }
    }

    // The fixture's line n.
    QString linea(const QString &fixture, int n) { return lineasFixture(fixture).value(n - 1); }

    MonitorSinVentanas monitor;
    RechazosCapturados rechazos;
    std::unique_ptr<LoadContext> ctx;
};

} // namespace norvane::prueba
