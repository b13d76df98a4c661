/*
 * Fills a test database with a small fixed set of billing records and runs the export over it
 * without windows. SetUp stores the rows once the base fixture is ready; a test may then change
 * `criterios`, queue file names in `respuestas` or hang a hook on `enDialogo`, and calls correr().
 * That method turns the shared members into parameters, answers the save dialogs from the queue
 * and records what was asked in `peticiones`. The default criteria cover January 2024 and
 * administrator 12345, and the rows are laid out around those limits: some inside, some across an
 * edge, some for another administrator or type.
 */
#pragma once

#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"
#include "common/MonitorProceso.h"
#include "db/Dialect.h"
#include "export/ExportacionRips.h"

#include <QDir>
#include <QTemporaryDir>

namespace norvane::prueba {

// One hand-made set of stored records for the export: a person in two
// remissions, a comma in a surname, 1234.5, NULLs, codes cut to 10, and the
// service rows whose forms the files must show (staff 0, an emergency
// without exit, a stay discharged inside the period, twins and a sex "m",
// two identical medicines, authorisation 0, identification "00890123",
// grouped descriptions at 15:00 on the end day).
class PruebaExportacion : public PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    // Both remissions begin with the twelve characters of IPS and differ in the last digit alone,
    // so a cut to the default twelve digits of correr() makes them equal.
    static inline const QString R1 = QStringLiteral("050010000101000123");
    static inline const QString R2 = QStringLiteral("050010000101000124");
    static inline const QString IPS = QStringLiteral("050010000101");

    void SetUp() override
    {
        PruebaBD::SetUp();
        // A skip or a fatal failure in the base SetUp returns here like a normal end, so both are
        // asked for before rows are stored.
        if (!IsSkipped() && !HasFatalFailure())
            cargarDatos();
    }

    // Goes through the dialect so that the same literal suits the engine under test. The text must
    // be an ISO date: Qt turns anything else into a null date without an error.
    QVariant f(const char *iso) { return db().dialecto().valorFecha(QDate::fromString(QLatin1String(iso), Qt::ISODate)); }
    QVariant fh(const char *iso)
    {
        return db().dialecto().valorFechaHora(QDateTime::fromString(QLatin1String(iso), Qt::ISODate));
    }
    // A null that still carries a type, here text and below a number, so a NULL is bound with the
    // kind of value its column holds.
    static QVariant nulo() { return QVariant(QMetaType(QMetaType::QString)); }
    static QVariant nuloNum() { return QVariant(QMetaType(QMetaType::Double)); }

    // `eas` is a QVariant because a user may have no administrator. The surname is read as UTF-8
    // since one of them holds an Ñ; second surname, first name, place and age unit are the same
    // for all users.
    void usuario(const QString &rem, const char *td, const char *nd, const QVariant &eas, const char *tipo,
                 const char *apellido, int edad, const char *sexo, const char *tipoRips, int afiliado = 1,
                 const char *ocupacion = "9999")
    {
        insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_EAS, Tipo_Usuario, "
                 "Primer_Apellido, Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Edad, Tipo_Edad, Sexo, "
                 "Cod_Departamento, Cod_Municipio, Zona, Tipo_Afiliado, Cod_Ocupacion, Tipo_RIPS)",
                 {rem, "I", td, nd, eas, tipo, QString::fromUtf8(apellido), "RUIZ", "ANA", nulo(), edad, 1, sexo,
                  "05", "001", "U", afiliado, ocupacion, tipoRips});
    }

    // The invoice date is 2024-01-31 whatever the service period, and `fin` may be NULL for an
    // open period. The blanks around the institution name and the contract number are deliberate
    // data, so a change in how the export treats them shows in its files.
    void factura(const QString &rem, const char *num, const char *ident, const char *inicio, const QVariant &fin,
                 const char *eas, double neto, const char *tipo)
    {
        insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Nombre_IPS, Tipo_Identificacion, "
                 "Num_Identificacion, Num_Factura, Fecha_Factura, Fecha_Inicio, Fecha_Final, Cod_EAS, Nombre_EAS, "
                 "Num_Contrato, Plan_Beneficios, Num_Poliza, Copago, Comision, Descuentos, Neto_Pagar_Contratante, "
                 "Tipo_RIPS)",
                 {rem, "I", IPS, " IPS A ", "NI", ident, num, f("2024-01-31"), f(inicio), fin, eas, "EPS UNO",
                  " K-1 ", "POS", nulo(), 0, 0, 0, neto, tipo});
    }

    // Value and net are separate arguments so that the net can be NULL while the value is not. The
    // row carries administrator 12345 in all cases, even for F300, whose invoice belongs to
    // EPS002.
    void consulta(const QString &rem, const char *fac, const char *td, const char *nd, const char *fecha,
                  int finalidad, int causa, double valor, const QVariant &neto, const char *tipo)
    {
        insertar("Rips_Consulta (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Fecha_Consulta, Num_Autorizacion, Cod_Consulta, Finalidad_Consulta, Causa_Externa, "
                 "Cod_Dx_Principal, Cod_Dx_Relacionado1, Cod_Dx_Relacionado2, Cod_Dx_Relacionado3, "
                 "Tipo_Dx_Principal, Valor_Consulta, Valor_Copago, Neto_Pagar, Tipo_RIPS)",
                 {rem, "I", "12345", fac, IPS, td, nd, f(fecha), "A1", "890201", finalidad, causa, "J189", "A000",
                  nulo(), nulo(), 1, valor, 0, neto, tipo});
    }

    void cargarDatos()
    {
        // Users: the woman in two remissions (a comma in her surname), a
        // displaced boy without administrator, a general user.
        usuario(R1, "CC", "1001", "12345", "1", "PEÑA, GOMEZ", 30, "F", "C", 0, "0");
        // The same document as above with age 31 in place of 30, which tells the two stored rows
        // of one person apart.
        usuario(R2, "CC", "1001", "12345", "1", "PEÑA, GOMEZ", 31, "F", "C", 0, "0");
        usuario(R1, "TI", "2002", nulo(), "6", "LOPEZ", 12, "M", "C");
        usuario(R1, "CC", "3003", "EPS002", "4", "DIAZ", 45, "M", "G");

        // The identification keeps its two leading zeros, while the other invoices have 890123; a
        // conversion to a number would make them equal. The period has no end.
        factura(R1, "F100", "00890123", "2024-01-01", nulo(), "12345", 1234.5, "C");
        factura(R2, "F200", "890123", "2024-01-05", f("2024-01-31"), "12345", 15000, "C");
        factura(R1, "F300", "890123", "2024-01-01", f("2024-01-31"), "EPS002", 300, "G");
        // The service period is all of February, after the default criteria, though factura()
        // dates the invoice 2024-01-31. Filtering by one date or the other therefore gives
        // different results.
        factura(R1, "F400", "890123", "2024-02-01", f("2024-02-29"), "12345", 50, "C");

        consulta(R1, "F100", "CC", "1001", "2024-01-10", 1, 13, 1234.5, 1234.5, "C");
        // Purpose 10 and cause 15 have two digits where other rows have one, and the net is NULL
        // beside a value of 15000.
        consulta(R2, "F200", "CC", "1001", "2024-01-20", 10, 15, 15000, nuloNum(), "C");
        consulta(R1, "F300", "CC", "3003", "2024-01-12", 2, 1, 300, 300, "G");
        // Dated five days after the default period ends, on the invoice whose service period is
        // also February.
        consulta(R1, "F400", "TI", "2002", "2024-02-05", 1, 13, 50, 50, "C");

        const char *proc = "Rips_Procedimiento (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                           "Num_Documento, Fecha_Procedimiento, Num_Autorizacion, Cod_Procedimiento, "
                           "Ambito_Realizacion, Finalidad_Procedimiento, Personal_Atiende, Cod_Dx_Principal, "
                           "Cod_Dx_Relacionado, Complicacion, Forma_Realiza_AQ, Valor_Procedimiento, Tipo_RIPS)";
        // Shares its code, 890201, with the consultations, so the two tables hold the same service
        // code for the same person.
        insertar(proc, {R1, "I", "12345", "F100", IPS, "CC", "1001", f("2024-01-11"), "A2", "890201", 1, 2, 0,
                        "J189", nulo(), nulo(), 0, 20000, "C"});
        // The code 0123 starts with a zero that is lost if it is ever handled as a number; the
        // authorisation is NULL here, not 0.
        insertar(proc, {R1, "I", "12345", "F100", IPS, "TI", "2002", f("2024-01-11"), nulo(), "0123", 2, 1, 3,
                        "A000", "J189", nulo(), 1, 5000, "C"});

        // The first exit hour is stored as "8:00", without the leading zero that the other hours
        // before ten have, for instance "08:30" in the hospital stay.
        const char *urg = "Rips_Urgencia (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                          "Num_Documento, Fecha_Ingreso, Hora_Ingreso, Num_Autorizacion, Causa_Externa, Cod_Dx_Salida, "
                          "Cod_Dx_Relacionado_S1, Cod_Dx_Relacionado_S2, Cod_Dx_Relacionado_S3, Destino_Salida, "
                          "Estado_Salida, Causa_Muerte_U, Fecha_Salida_Obs, Hora_Salida_Obs, Tipo_RIPS)";
        // Admitted before the period, out of observation inside it.
        insertar(urg, {R1, "I", "12345", "F100", IPS, "TI", "2002", f("2023-12-30"), "20:30", "A5", 1, "J189",
                       nulo(), nulo(), nulo(), 1, 1, nulo(), f("2024-01-02"), "8:00", "C"});
        // Still in observation: no exit date.
        insertar(urg, {R1, "I", "12345", "F100", IPS, "CC", "1001", f("2024-01-15"), "20:30", nulo(), 15, "A000",
                       nulo(), nulo(), nulo(), 1, 1, nulo(), nulo(), nulo(), "C"});

        // Admitted on 2023-12-28 and discharged on 2024-01-03: the discharge falls in the default
        // January, the admission does not. It hangs from the second remission and its invoice
        // F200.
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Via_Ingreso, Fecha_Ingreso, Hora_Ingreso, Num_Autorizacion, Causa_Externa, "
                 "Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Cod_Dx_Relacionado_E1, Cod_Dx_Relacionado_E2, "
                 "Cod_Dx_Relacionado_E3, Cod_Dx_Complicacion, Estado_Salida, Cod_Dx_Causa_Muerte_U, Fecha_Egreso, "
                 "Hora_Egreso, Tipo_RIPS)",
                 {R2, "I", "12345", "F200", IPS, "CC", "1001", 1, f("2023-12-28"), "08:30", "A9", 1, "J189", "J189",
                  nulo(), nulo(), nulo(), nulo(), 1, nulo(), f("2024-01-03"), "14:15", "C"});

        // The twins share mother, invoice and date; hour, weight and the case of the sex code are
        // what separate them. Any step that groups by mother and date would merge them into one.
        const char *rn = "Rips_Recien_Nacido (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, "
                         "Tipo_Documento_Madre, Num_Documento_Madre, Fecha_Nacimiento, Hora_Nacimiento, "
                         "Edad_Gestacional, Control_Prenatal, Sexo, Peso, Cod_Dx_RN, Cod_Dx_Causa_Muerte, "
                         "Fecha_Muerte_RN, Hora_Muerte_RN, Tipo_RIPS)";
        insertar(rn, {R1, "I", "12345", "F100", IPS, "CC", "1001", f("2024-01-20"), "06:05", 38, 1, "M", 3200,
                      "P070", nulo(), nulo(), nulo(), "C"});
        // Besides the lower-case sex, this weight has a decimal, 2900.5, against the whole 3200 of
        // the first twin.
        insertar(rn, {R1, "I", "12345", "F100", IPS, "CC", "1001", f("2024-01-20"), "06:09", 38, 1, "m", 2900.5,
                      "P070", nulo(), nulo(), nulo(), "C"});

        const char *med = "Rips_Medicamentos (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                          "Num_Documento, Edad, Tipo_Edad, Num_Autorizacion, Cod_Medicamento, Tipo_Medicamento, "
                          "Nombre_Generico, Forma_Farmaceutica, Concentracion_Med, Unidad_Medida, Num_Unidades, "
                          "Valor_Unitario, Valor_Total, Tipo_RIPS)";
        // Kept in a variable because the identical row goes in twice: 10 units at 150 make 1500,
        // so two rows kept apart and one merged row give different quantities and totals. Age and
        // its unit are NULL, unlike in the third row.
        const QVariantList m1 = {R1, "I", "12345", "F100", IPS, "CC", "1001", nuloNum(), nuloNum(), "A3",
                                 "19943544-1", 1, "ACETAMINOFEN", "TABLETA", nulo(), "MG", 10, 150, 1500, "C"};
        insertar(med, m1);
        insertar(med, m1);
        insertar(med, {R1, "I", "12345", "F300", IPS, "CC", "3003", 45, 1, nulo(), "20000-2", 2, "IBUPROFENO",
                       "TABLETA", "400MG", "MG", 5, 20, 100, "G"});

        // These rows name no administrator of their own; the remission and the invoice number are
        // what tie them to the invoice that has one.
        const char *otros = "Rips_Otros_Servicios (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, "
                            "Num_Documento, Num_Autorizacion, Tipo_Servicio, Cod_Servicio, Nombre_Servicio, Cantidad, "
                            "Valor_Unitario, Valor_Total, Tipo_RIPS)";
        // Code and name carry blanks on both sides, and authorisation "0" stands next to a real
        // number, 4512, in the following row.
        insertar(otros, {R1, "I", "F100", IPS, "CC", "1001", "0", 1, " S01 ", " JERINGA ", 2, 500, 1000, "C"});
        insertar(otros, {R1, "I", "F100", IPS, "TI", "2002", "4512", 2, "S02", "TRASLADO", 1, 80000, 80000, "C"});
        insertar(otros, {R1, "I", "F300", IPS, "CC", "3003", "0", 1, "S03", "GASA", 1, 100, 100, "G"});

        // Neither a patient nor an administrator is stored here, and the only date is a system
        // date with a time of day.
        const char *ad = "Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, "
                         "Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Tipo_RIPS)";
        insertar(ad, {R1, "I", "F100", IPS, "03", 1, 5000, 5000, fh("2024-01-10T10:00:00"), "C"});
        // At 15:00 on the last day, a comparison with 2024-01-31 taken as midnight would leave
        // this row out although its day belongs to the period.
        insertar(ad, {R1, "I", "F100", IPS, "04", 2, 1000, 2000, fh("2024-01-31T15:00:00"), "C"});
        insertar(ad, {R1, "I", "F300", IPS, "01", 1, 300, 300, fh("2024-01-05T00:00:00"), "G"});
        // The unit value is NULL while the total is 700, so the total cannot be worked out again
        // from quantity and unit value.
        insertar(ad, {R2, "I", "F200", IPS, "01", 1, nuloNum(), 700, fh("2024-01-20T09:00:00"), "C"});
    }

    // A run of the export as the accept button does it after its checks,
    // on this test's database, on `desde` or on `exportadora`.
    ResultadoExportacion correr(OrigenExportacion origen, SeleccionArchivos seleccion, int digitos = 12,
                                const Database *desde = nullptr)
    {
        ParametrosExportacion p;
        // Starts from the shared criteria, so changes a test made there count, but origin and
        // digits come from the arguments and replace whatever `criterios` held for them.
        p.criterios = criterios;
        p.criterios.origen = origen;
        p.criterios.digitosInstitucion = digitos;
        // The run gets the selection that RevisarSeleccion returns for this origin, not the one
        // the test passed in.
        p.seleccion = RevisarSeleccion(origen, seleccion).seleccion;
        // A fixed day keeps the output independent of the date on which the tests run.
        p.hoy = QDate(2024, 3, 5);
        const Database &base = desde ? *desde : exportadora ? *exportadora : db();
        // Stands in for the save dialog. The request is recorded first, so the hook can already
        // look at it, and the answer is taken last, so the hook may still change the queue. With
        // the queue used up the answer is an empty name.
        ExportacionRips e(base, monitor, mensajes, [this](const PeticionGuardar &pg) {
            peticiones << pg;
            // Calling an empty std::function throws, so the hook is optional only thanks to this
            // check.
            if (enDialogo)
                enDialogo();
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
        e.IniciaVentanas();
        return e.ejecutar(p);
    }

    static SeleccionArchivos todos()
    {
        SeleccionArchivos s;
        s.set();
        return s;
    }
    // Switches on the given positions and leaves the rest off; a position given twice changes
    // nothing.
    static SeleccionArchivos items(std::initializer_list<int> l)
    {
        SeleccionArchivos s;
        for (int i : l)
            s.set(i);
        return s;
    }

    // The path lies in the fixture's temporary folder, which Qt removes together with the fixture
    // object, so results must be read before the test ends.
    QString ruta(const QString &nombre) const { return QDir(carpeta.path()).filePath(nombre); }

    // Built by a lambda called on the spot, so each test object starts from January 2024 and
    // administrator 12345 and may change its own copy before correr().
    CriteriosExportacion criterios = [] {
        CriteriosExportacion c;
        c.fechaInicio = QDate(2024, 1, 1);
        c.fechaFin = QDate(2024, 1, 31);
        c.codEntidad = QStringLiteral("12345");
        return c;
    }();
    QTemporaryDir carpeta;
    MonitorSinVentanas monitor;
    MensajesDePrueba mensajes;
    // Requests add up over several calls of correr() in one test, in the order they were made.
    QList<PeticionGuardar> peticiones;
    // Used from the front, one name per request; names left over stay for the next run.
    QStringList respuestas;
    // What happens elsewhere while the operator is in the save dialog.
    std::function<void()> enDialogo;
    // The connection the export runs on (db() when null).
    Database *exportadora = nullptr;
};

} // namespace norvane::prueba
