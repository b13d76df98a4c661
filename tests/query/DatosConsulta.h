/*
 * Gives the query tests their shared data: a fixture that inserts a few linked rows once the base
 * set-up has run, then lets a test look up a person and pick one column out of the result. The
 * rows hang together by remission, invoice number, institution code and personal document, so
 * changing one value here can change the row counts that several tests expect.
 */
#pragma once

#include "query/ConsultaInfFacturas.h"

#include "BaseDePrueba.h"
#include "db/Dialect.h"

namespace norvane::prueba {


inline const QString kIps1 = QStringLiteral("050010000101");
inline const QString kIps2 = QStringLiteral("050010000201");
inline const QString kIps9 = QStringLiteral("050010000901");  // not in Institucion
inline const QString kCC = QStringLiteral("CC");

inline QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Person CC 1001 in remissions R1 and R2, mother CC 2002; invoice F1 of IPS1
// stored under R1 and again under R2, F2 of IPS2, F3 of an institution that
// Institucion lacks; CC 3003 has a consultation but no user row.
class PruebaConsulta : public PruebaBD
{
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        const Dialect &d = db().dialecto();
        // The names here differ from those stored on the invoices ("IPS UNO" against "CLINICA
        // UNO"), so a test can tell which of the two a result took.
        insertar("Institucion (Cod_Institucion, Nombre_Institucion)", {kIps1, s("IPS UNO")});
        insertar("Institucion (Cod_Institucion, Nombre_Institucion)", {kIps2, s("IPS DOS")});
        const char *usuario = "Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Primer_Apellido)";
        insertar(usuario, {s("R1"), kCC, s("1001"), s("PEREZ")});
        insertar(usuario, {s("R2"), kCC, s("1001"), s("PEREZ")});
        insertar(usuario, {s("R1"), kCC, s("2002"), s("GOMEZ")});
        const char *factura =
            "Rips_Servicios_Facturados (Remision, Cod_IPS, Nombre_IPS, Num_Factura, Fecha_Factura, Copago)";
        const QVariant fecha = d.valorFecha(QDate(2024, 3, 5));
        // F1 is stored twice, and the records that belong to it come out twice: the single
        // consultation of 1001 gives two grid rows, while the invoice grid lists F1 once.
        insertar(factura, {s("R1"), kIps1, s("CLINICA UNO"), s("F1"), fecha, 0.0});
        insertar(factura, {s("R2"), kIps1, s("CLINICA UNO"), s("F1"), fecha, 0.0});
        // A null copayment must give an empty cell, unlike the 0.0 of F1, which reads "$ 0,00".
        insertar(factura, {s("R2"), kIps2, s("CLINICA DOS"), s("F2"), fecha, QVariant()});
        insertar(factura, {s("R2"), kIps9, s("IPS NUEVE"), s("F3"), fecha, 1500.5});
        const char *consulta = "Rips_Consulta (Remision, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, "
                               "Valor_Consulta, Fecha_Consulta)";
        // Day and month are both 12 or less, so swapping them would give a valid but different
        // date: 11/10/2021 is expected, not 10/11/2021.
        insertar(consulta, {s("R1"), s("F1"), kIps1, kCC, s("1001"), 25000.0, d.valorFecha(QDate(2021, 10, 11))});
        insertar(consulta, {s("R1"), s("F1"), kIps1, kCC, s("3003"), 25000.0, d.valorFecha(QDate(2021, 11, 4))});
        insertar("Rips_Procedimiento (Remision, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Forma_Realiza_AQ)",
                 {s("R2"), s("F2"), kIps2, kCC, s("1001"), fecha, 1});
        // The only medicine belongs to kIps9, so the medicines grid stays empty for 1001 although
        // invoice F3 is still listed.
        insertar("Rips_Medicamentos (Remision, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento)",
                 {s("R2"), s("F3"), kIps9, kCC, s("1001")});
        insertar("Rips_Urgencia (Remision, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, Hora_Ingreso, "
                 "Hora_Salida_Obs)",
                 {s("R2"), s("F2"), kIps2, kCC, s("1001"), s("14:35"), s("18:05")});
        // Newborns are found by the mother's document, which is why looking up 2002 returns this
        // row.
        insertar("Rips_Recien_Nacido (Remision, Num_Factura, Cod_IPS, Tipo_Documento_Madre, Num_Documento_Madre)",
                 {s("R1"), s("F1"), kIps1, kCC, s("2002")});
        insertar("Rips_Otros_Servicios (Remision, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, Valor_Total)",
                 {s("R1"), s("F1"), kIps1, kCC, s("1001"), QVariant()});
    }

    // Each call builds its own query object, so two look-ups in one test share nothing but the
    // database.
    consulta::ResultadoConsulta consultar(const QString &num, const QString &tipo = kCC)
    {
        return consulta::ConsultaInfFacturas(db()).consultar(num, tipo);
    }

    // A row shorter than c + 1 cells gives an empty string instead of failing an index check.
    static QStringList columna(const QList<QStringList> &filas, int c)
    {
        QStringList r;
        for (const QStringList &f : filas)
            r << f.value(c);
        return r;
    }
};

} // namespace norvane::prueba
