/*
 * Fills the test database with a small hand-made data set and prepares the context that report
 * builders receive. SetUp writes the catalogues first, then the affiliation bases, then the RIPS
 * rows, and last creates the report control, age ranges and context. The rows are tied together by
 * document number, invoice number and provider, so a change to one table can alter the totals or
 * readmissions expected from another. Identifying the users is a separate step, which a test
 * starts through identificar() once SetUp has run.
 */
#include "FixtureControl.h"

#include "ReportesDePrueba.h"

#include "reports/control/IdentificacionUsuarios.h"
#include "reports/control/RangosControl.h"

#include <QDate>
#include <QDateTime>

namespace norvane::prueba {

namespace {

// Decodes the literal as UTF-8, so accented names such as MEDELLÍN survive only while the source
// itself is stored in that encoding.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

void PruebaControl::SetUp()
{
    // Must come first, because the dialect taken from db() on the next line is used for the dates
    // in the rows below.
    PruebaBD::SetUp();
    const Dialect &d = db().dialecto();
    const auto f = [&d](int a, int m, int dia) { return d.valorFecha(QDate(a, m, dia)); };
    // An invalid QDate still goes through the dialect, so a missing date is bound in the same way
    // as a real one.
    const QVariant sinFecha = d.valorFecha(QDate());
    // A null that still carries the string type, unlike a default QVariant, which has no type at
    // all.
    const QVariant nulo(QMetaType(QMetaType::QString));

    // Only the first element spells out its type and the braced ones after it take theirs from it,
    // so keep the type on whichever element comes first. The same holds for the similar loops
    // below.
    for (auto [cod, nombre] : {std::pair{1, "NORTE"}, {2, "SUR"}})
        insertar("Regional (Cod_Regional, Descripcion_Regional)", {cod, s(nombre)});
    insertar("Departamento (Cod_Departamento, Nombre_Departamento)", {s("05"), s("ANTIOQUIA")});
    // The full code is department plus three digits. RIPS users store the two parts apart, so
    // their 05 and 001 correspond to 05001 here.
    for (auto [cod, nombre, regional] : {std::tuple{"05001", "MEDELLÍN", 1}, {"05002", "ABEJORRAL", 1}, {"05088", "BELLO", 2}})
        insertar("Municipio (Cod_Municipio, Nombre_Municipio, Cod_Departamento, Num_Regional)",
                 {s(cod), s(nombre), s("05"), regional});
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {kIps1, s("IPS NORTE"), s("05001"), s("AC")});
    // Lies in 05088, which belongs to regional 2, while the first provider's 05001 belongs to
    // regional 1. Each regional therefore has exactly one provider.
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {kIps2, s("IPS BELLO"), s("05088"), s("AC")});
    for (auto [cod, nombre] : {std::pair{"A09X", "DIARREA Y GASTROENTERITIS"}, {"J189", "NEUMONIA, NO ESPECIFICADA"},
                               {"O800", "PARTO UNICO ESPONTANEO"}})
        insertar("Diagnostico (Cod_Dx, Nombre_Dx)", {s(cod), s(nombre)});
    insertar("DiagnosticoCIE9 (Cod_Dx, Nombre_Dx)", {s("4659"), s("INFECCION RESPIRATORIA AGUDA")});
    for (const char *c : {"890201", "232101"})
        insertar("Cups (Cod_Cups, Nombre_Cups)", {s(c), s("PROCEDIMIENTO")});

    // Affiliation bases: 100 contributes, 200 is 100's beneficiary, 300 and
    // 400 are subsidised (400 not active), 500 and 700 are in the survey.
    insertar("Contributivo (Tipo_Documento, Num_Documento, Cod_Municipio, Fecha_Nac, Codigo_EPS, Fecha_Afiliacion_EPS)",
             {s("CC"), s("100"), s("05001"), sinFecha, s("EPS001"), f(2020, 1, 1)});
    // Num_Documento_Cotiz is the only link from 200 to contributor 100. This row holds no EPS
    // code; EPS001 stands on the contributor's row alone.
    insertar("Contributivo_Beneficiario (Tipo_Documento, Num_Documento, Num_Documento_Cotiz, Cod_Municipio, Fecha_Nac, "
             "Fecha_Afiliacion_EPS)",
             {s("TI"), s("200"), s("100"), s("05002"), sinFecha, f(2021, 2, 1)});
    for (auto [num, estado, ars] : {std::tuple{"300", "AC", "ARS001"}, {"400", "RE", "ARS002"}})
        insertar("Subsidiado_Vigente (Tipo_Documento, Num_Documento, Cod_Municipio, Fecha_Nac, Cod_ARS, "
                 "Fecha_Afiliacion_ARS, Estado)",
                 {s("CC"), s(num), s("05001"), sinFecha, s(ars), f(2019, 5, 1), s(estado)});
    // Born on 1 January 2000, so 24 years old throughout 2024, which agrees with the age in this
    // person's RIPS row.
    insertar("SISBEN (Tipo_Doc, Num_Doc, Codigo_Municipio, Fecha_Nac, Nivel_Sisben)",
             {s("CC"), s("500"), s("05088"), f(2000, 1, 1), 2});
    // With neither municipality nor birth date here, the place of 700 can come only from the RIPS
    // row, 05 and 002.
    insertar("SISBEN (Tipo_Doc, Num_Doc, Codigo_Municipio, Fecha_Nac, Nivel_Sisben)",
             {s("TI"), s("700"), nulo, sinFecha, 1});

    // RIPS users: remission, document, age and unit, sex, place, zone, RIPS type.
    struct Usuario
    {
        // Values are matched to members by position. Swapping two neighbouring text members would
        // still compile and would silently store them in the wrong columns.
        const char *remision, *tipo, *numero, *apellido;
        int edad, tipoEdad;
        const char *sexo, *municipio, *zona, *tipoRips, *tipoUsuario;
    };
    // Nine rows for eight people, as 600 appears under R1 and R2. Neither 600 nor 800 is in an
    // affiliation base. The age of 600 is 2 in unit 2, so it can't be compared with the others by
    // number alone.
    for (const Usuario &u : {Usuario{"R1", "CC", "100", "ALFA", 40, 1, "M", "001", "U", "G", "1"},
                             Usuario{"R1", "TI", "200", "BETA", 10, 1, "F", "002", "U", "G", "1"},
                             Usuario{"R1", "CC", "300", "GAMA", 35, 1, "F", "001", "R", "G", "2"},
                             Usuario{"R1", "CC", "400", "DELTA", 60, 1, "M", "001", "U", "C", "2"},
                             Usuario{"R1", "CC", "500", "EPSILON", 24, 1, "F", "088", "R", "G", "3"},
                             Usuario{"R1", "CC", "600", "ZETA", 2, 2, "M", "001", "U", "G", "3"},
                             Usuario{"R2", "CC", "600", "ZETA", 2, 2, "M", "001", "U", "G", "3"},
                             Usuario{"R1", "TI", "700", "ETA", 30, 1, "F", "002", "U", "G", "3"},
                             Usuario{"R1", "CC", "800", "TETA", 50, 1, "M", "001", "R", "G", "3"}})
        insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Apellido, "
                 "Primer_Nombre, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS)",
                 {s(u.remision), s("I"), s(u.tipo), s(u.numero), s(u.tipoUsuario), s(u.apellido), s("ANA"), u.edad,
                  u.tipoEdad, s(u.sexo), s("05"), s(u.municipio), s(u.zona), s(u.tipoRips)});

    // Invoices: F1 stored in two remissions, F4 without services, F3 contracted.
    struct Factura
    {
        const char *remision, *numero;
        QString ips;
        QVariant fecha;
        double neto;
        const char *tipo;
    };
    // Added row by row the net values give 480000.5; with F1 taken once they give 380000.5. F2 is
    // dated on the last day of the period, so it drops out if the upper limit is treated as
    // exclusive.
    for (const Factura &x : {Factura{"R1", "F1", kIps1, f(2024, 3, 10), 100000, "G"},
                             Factura{"R2", "F1", kIps1, f(2024, 3, 10), 100000, "G"},
                             Factura{"R1", "F2", kIps1, f(2024, 12, 31), 200000.5, "G"},
                             Factura{"R1", "F3", kIps2, f(2024, 5, 2), 50000, "C"},
                             Factura{"R1", "F4", kIps1, f(2024, 3, 20), 30000, "G"}})
        insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Factura, Nombre_EAS, "
                 "Neto_Pagar_Contratante, Tipo_RIPS)",
                 {s(x.remision), s("I"), x.ips, s(x.numero), x.fecha, s("EPS UNO"), x.neto, s(x.tipo)});
    // R2's copy of F1 was stored with no load time: R1's copy, whose
    // records these are, is the one loaded last.
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Sistema = ? WHERE Remision = 'R1'"),
                  {d.valorFechaHora(QDateTime(QDate(2024, 4, 1), QTime(10, 0)))});

    // Consultations: two equal values of one diagnosis, cents, one without user record.
    struct Consulta
    {
        // There is no member for remission or provider: the insert writes R1 and kIps1 for every
        // consultation.
        const char *tipo, *numero, *factura;
        QVariant fecha;
        const char *dx;
        double neto;
        const char *tipoRips;
    };
    // J189 adds up to 10000.5 + 10000.5 + 25000.75 = 45001.75. A sum over distinct values would
    // lose one of the equal pair and give 35001.25. Document 999 has the largest value, so wrongly
    // including it shows at once in the A09X total.
    for (const Consulta &c : {Consulta{"CC", "500", "F1", f(2024, 2, 1), "J189", 10000.5, "G"},
                              Consulta{"CC", "500", "F1", f(2024, 2, 15), "J189", 10000.5, "G"},
                              Consulta{"TI", "700", "F2", f(2024, 2, 20), "J189", 25000.75, "G"},
                              Consulta{"CC", "100", "F1", f(2024, 2, 21), "A09X", 5000, "C"},
                              Consulta{"CC", "999", "F1", f(2024, 2, 22), "A09X", 99999, "G"}})
        insertar("Rips_Consulta (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Consulta, Cod_Dx_Principal, Neto_Pagar, Tipo_RIPS)",
                 {s("R1"), s("I"), kIps1, s(c.factura), s(c.tipo), s(c.numero), c.fecha, s(c.dx), c.neto, s(c.tipoRips)});

    // Procedures of 500 at IPS 1 before the admission of 5 June: on 1 and 4
    // June (CUPS), on its day and on 3 June with a code outside CUPS.
    struct Procedimiento
    {
        const char *tipo, *numero;
        QString ips;
        QVariant fecha;
        const char *codigo, *factura;
        double valor;
    };
    // Counted back from 5 June, the rows of 500 lie 1, 4, 0 and 2 days before the admission. The
    // one of 4 June is billed on F1 while the admission is on F9, so matching by invoice would
    // miss it.
    for (const Procedimiento &p : {Procedimiento{"CC", "500", kIps1, f(2024, 6, 4), "890201", "F1", 70000},
                                   Procedimiento{"CC", "500", kIps1, f(2024, 6, 1), "232101", "F9", 80000},
                                   Procedimiento{"CC", "500", kIps1, f(2024, 6, 5), "890201", "F9", 70000},
                                   Procedimiento{"CC", "500", kIps1, f(2024, 6, 3), "999999", "F9", 1000},
                                   Procedimiento{"TI", "700", kIps2, f(2024, 2, 2), "890201", "F3", 45000.25}})
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Fecha_Procedimiento, Cod_Procedimiento, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {s("R1"), s("I"), p.ips, s(p.factura), s(p.tipo), s(p.numero), p.fecha, s(p.codigo), s("J189"), p.valor,
                  s("G")});

    // Hospitalisations: a referred admission of one day, a death across the
    // year's end, one without exit date, the admission after procedures.
    struct Hospitalizacion
    {
        const char *tipo, *numero;
        QString ips;
        QVariant ingreso, egreso;
        int via, estado;
        const char *factura;
    };
    // The stays last 1 day, 2 days, an open span and 4 days. The second begins inside the period
    // and ends in 2025, so filtering by exit date would lose it.
    for (const Hospitalizacion &h : {Hospitalizacion{"CC", "500", kIps1, f(2024, 3, 10), f(2024, 3, 11), 3, 1, "F1"},
                                     Hospitalizacion{"TI", "700", kIps1, f(2024, 12, 31), f(2025, 1, 2), 1, 2, "F2"},
                                     Hospitalizacion{"CC", "600", kIps2, f(2024, 5, 2), sinFecha, 1, 1, "F3"},
                                     Hospitalizacion{"CC", "500", kIps1, f(2024, 6, 5), f(2024, 6, 9), 2, 1, "F9"}})
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                 "Via_Ingreso, Fecha_Ingreso, Cod_Dx_Ppal_In, Cod_Dx_Ppal_Egreso, Estado_Salida, Cod_Dx_Causa_Muerte_U, "
                 "Fecha_Egreso, Tipo_RIPS)",
                 {s("R1"), s("I"), h.ips, s(h.factura), s(h.tipo), s(h.numero), h.via, h.ingreso, s("J189"), s("J189"),
                  h.estado, h.estado == 2 ? QVariant(s("O800")) : nulo, h.egreso, s("G")});

    // Emergencies of 500 at IPS 1: 1 March (exit 2 March), 5 March 09:00
    // (exit 12:00, referred), 5 March 14:00; at IPS 2 on 6 March. 700: one
    // admission stored twice, a death. 800: a same-day return before the
    // earlier exit.
    struct Urgencia
    {
        const char *tipo, *numero;
        QString ips;
        QVariant ingreso;
        // Hours are zero-padded text kept apart from the date, so comparing them as text follows
        // the clock: 09:00 sorts before 14:00.
        const char *hora;
        QVariant salida;
        const char *horaSalida, *factura;
        int destino, estado;
    };
    // For 500 at the first provider, the gaps from exit to next entry are 73 hours and then 2
    // hours. For 800 the gap is minus one hour, entry at 14:00 against exit at 15:00. The two rows
    // of 700 differ only in invoice, F2 and F2B, so counting by invoice would report two deaths.
    for (const Urgencia &u : {Urgencia{"CC", "500", kIps1, f(2024, 3, 1), "10:00", f(2024, 3, 2), "08:00", "F5", 1, 1},
                              Urgencia{"CC", "500", kIps1, f(2024, 3, 5), "09:00", f(2024, 3, 5), "12:00", "F6", 2, 1},
                              Urgencia{"CC", "500", kIps1, f(2024, 3, 5), "14:00", f(2024, 3, 5), "20:00", "F7", 1, 1},
                              Urgencia{"CC", "500", kIps2, f(2024, 3, 6), "10:00", f(2024, 3, 6), "11:00", "F8", 1, 1},
                              Urgencia{"TI", "700", kIps1, f(2024, 12, 31), "22:00", f(2025, 1, 1), "06:00", "F2", 1, 2},
                              Urgencia{"TI", "700", kIps1, f(2024, 12, 31), "22:00", f(2025, 1, 1), "06:00", "F2B", 1, 2},
                              Urgencia{"CC", "800", kIps1, f(2024, 4, 1), "08:00", f(2024, 4, 1), "15:00", "F9", 1, 1},
                              Urgencia{"CC", "800", kIps1, f(2024, 4, 1), "14:00", f(2024, 4, 1), "18:00", "F9", 1, 1}})
        insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso, "
                 "Hora_Ingreso, Cod_Dx_Salida, Destino_Salida, Estado_Salida, Causa_Muerte_U, Fecha_Salida_Obs, "
                 "Hora_Salida_Obs, Tipo_RIPS)",
                 {s("R1"), s("I"), u.ips, s(u.factura), s(u.tipo), s(u.numero), u.ingreso, s(u.hora), s("J189"), u.destino,
                  u.estado, u.estado == 2 ? QVariant(s("O800")) : nulo, u.salida, s(u.horaSalida), s("G")});

    // Another operator's consolidation, which no run of ours may touch.
    insertar("Rpt_Servicios_Facturados (Cod_IPS, Valor_Factura, Num_Usuarios, Mes, Ano, Cod_Usuario, Num_Facturas)",
             {kIps1, 1, 1, 1, 2024, kOtroOperador, 1});

    // Has to be assigned before the context is built, since the pointer is dereferenced there.
    control = prueba::ControlQueRecogeFallas(db(), base().carpeta(), fallas);
    rangos = salud::ModeloRangos(control::politicaRangosControl());
    rangos.cargarPredefinido(salud::ModeloRangos::Predefinido::GrupoEstandar);
    m_contexto.reset(new control::ContextoControl{db(), kOperador, *control, mensajes, rangos});
    // Both limits carry data: admissions and an invoice fall on 31 December. The texts for the
    // form below are written by hand, so a change of period must be made in both places.
    m_contexto->filtros.inicio = QDate(2024, 1, 1);
    m_contexto->filtros.fin = QDate(2024, 12, 31);
    m_contexto->form.TituloEntidad = s("SECRETARÍA DE SALUD DE PRUEBA");
    m_contexto->form.TextoFechaInicial = s("Enero 01 de 2024");
    m_contexto->form.TextoFechaFinal = s("Diciembre 31 de 2024");
    m_contexto->municipioUso = s("05001");
    // Counts the call and displays nothing, so a test can check how often the viewer was
    // requested. The lambda captures the fixture and must not be called after it is destroyed.
    m_contexto->mostrarVisor = [this](reporte::ControlReportes &) { ++visores; };
}

// SetUp doesn't call this, so tests begin with users not yet identified, and those that need the
// result must call it themselves.
void PruebaControl::identificar()
{
    control::IdentificarUsuarios(db());
}

} // namespace norvane::prueba
