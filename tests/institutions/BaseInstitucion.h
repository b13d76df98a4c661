/*
 * Gives institution tests a database with a small, known set of catalogues and, on request, one
 * fully stored institution. SetUp fills the catalogues before each test; a test that needs the
 * institution calls institucionGuardada itself, so tests of new institutions begin without one.
 * filas turns stored rows into sorted text, which lets a test compare a table before and after a
 * save or a deletion. Tests repeat the stored values literally, so a value changed here changes
 * the expected results there too.
 */
#pragma once

#include "institutions/DatosInstitucion.h"
#include "institutions/OfertaInstitucion.h"

#include "db/SqlQuery.h"
#include "BaseDePrueba.h"

#include <QStringList>

namespace norvane::prueba {

// A small office: three services with their procedure catalogues, three
// medicines, two bed services, places, and one stored institution offering
// two services (one with a CUPS code outside its catalogue and a 20-minute
// timetable, one with nothing), a medicine, beds and phones.
class PruebaInstitucion : public PruebaBD
{
protected:
    // The first five digits are the municipality inserted in SetUp (12345) and the last two are
    // the site, shown as "01-" before the name. The stored Cod_Prestador 1200001 joins the first
    // two digits, 12, with the five after the municipality, 00001.
    static inline const QString kIps = QStringLiteral("123450000101");
    static inline const QString kNit = QStringLiteral("890123456");

    // Tests compare whole lists, such as the three services, so seeded catalogue rows would break
    // them.
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        // The base class has to prepare the database first, because the inserts below go through
        // it.
        PruebaBD::SetUp();
        for (const auto &[c, n] : {std::pair{"12345", "PUEBLO A"}, {"12001", "CAPITAL"}, {"05001", "MEDELLIN"}})
            insertar("Municipio (Cod_Municipio, Nombre_Municipio)", {QString::fromLatin1(c), QString::fromLatin1(n)});
        for (const auto &[c, n] : {std::pair{1, "HOSPITAL"}, {2, "CENTRO DE SALUD"}, {3, "PUESTO"}})
            insertar("Tipo_Institucion (Cod_Tipo_Institucion, Nombre_Tipo_Institucion)", {c, QString::fromLatin1(n)});
        for (const auto &[c, n] : {std::pair{"000001", "CONSULTA EXTERNA"}, {"000002", "URGENCIAS"}, {"000003", "LABORATORIO"}})
            insertar("Servicio (Cod_Servicio, Nombre_Servicio)", {QString::fromLatin1(c), QString::fromLatin1(n)});
        // HEMOGRAMA gets no Servicio_Cups row below, which makes 902210 a real procedure that lies
        // outside the catalogue of every service.
        for (const auto &[c, n] : {std::pair{"890201", "CONSULTA GENERAL"}, {"890301", "CONSULTA CONTROL"},
                                   {"902210", "HEMOGRAMA"}})
            insertar("Cups (Cod_Cups, Nombre_Cups)", {QString::fromLatin1(c), QString::fromLatin1(n)});
        insertar("Servicio_Cups (Cod_Servicio, Cod_Cups)", {QStringLiteral("000001"), QStringLiteral("890201")});
        insertar("Servicio_Cups (Cod_Servicio, Cod_Cups)", {QStringLiteral("000001"), QStringLiteral("890301")});
        // The name is in lower case on purpose: the load test expects to read it back as CONSULTA
        // SOAT.
        insertar("Soat (Cod_Soat, Nombre_Coat)", {QStringLiteral("39145"), QStringLiteral("consulta soat")});
        // No service is linked to 39146, so it must not show up among the SOAT procedures offered
        // for CONSULTA EXTERNA.
        insertar("Soat (Cod_Soat, Nombre_Coat)", {QStringLiteral("39146"), QStringLiteral("otra soat")});
        insertar("Servicio_Soat (Cod_Servicio, Cod_Soat)", {QStringLiteral("000001"), QStringLiteral("39145")});
        for (const auto &[c, n] : {std::pair{"M1", "ACETAMINOFEN"}, {"M2", "IBUPROFENO"}, {"M3", "AMOXICILINA"}})
            insertar("Medicamento (Cod_Medicamento, Nombre_Medicamento)", {QString::fromLatin1(c), QString::fromLatin1(n)});
        insertar("Tipo_Servicio_Cama (Cod_Servicio, Nombre_Servicio)", {1, QStringLiteral("PEDIATRIA")});
        insertar("Tipo_Servicio_Cama (Cod_Servicio, Nombre_Servicio)", {2, QStringLiteral("ADULTOS")});
        insertar("Vereda (Cod_Vereda, Vereda_Nombre, Cod_Municipio, Vereda_Tipo)",
                 {QStringLiteral("12345001"), QStringLiteral("CENTRO"), QStringLiteral("12345"), QStringLiteral("B")});
        insertar("Vereda (Cod_Vereda, Vereda_Nombre, Cod_Municipio, Vereda_Tipo)",
                 {QStringLiteral("12345002"), QStringLiteral("LA VEGA"), QStringLiteral("12345"), QStringLiteral("V")});
    }

    void institucionGuardada()
    {
        // Values are matched to columns by position, so a new column needs its value at the same
        // place. Some options are stored one higher than they are loaded: Naturaleza 1 loads as 0
        // and Linea 2 as 1, while Nivel_Atencion 1 loads as 1.
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Tipo_Institucion, Cod_Municipio, Direccion, "
                 "Jefe_Referencia, RadioFrecuencia, Nivel_Atencion, Naturaleza, Linea, Num_Recursos0, Num_Recursos1, "
                 "Num_Recursos2, Num_Recursos3, Num_Recursos4, Num_Recursos5, Num_Recursos6, Horario_CExterna, "
                 "Horario_Curacion, Horario_Vacuna, Horario_Urgencia, Horario_CEspecialista, Cod_Usuario, "
                 "BarrioVereda, Tipo_BarrioVereda, Cod_Prestador, Estado, Nit, Cod_Verificacion_Nit)",
                 {kIps, QStringLiteral("HOSPITAL SAN JUAN"), 2, QStringLiteral("12345"), QStringLiteral("CALLE 1"),
                  QStringLiteral("ANA"), 1234, 1, 1, 2, 3, 2, 1, 5, 4, 10, 2, QStringLiteral("7-12"),
                  QStringLiteral("8-10"), QStringLiteral("LUNES"), QStringLiteral("24 HORAS"), QStringLiteral("MARTES"),
                  QStringLiteral("ADMIN"), 12345002, 2, QStringLiteral("1200001"), QStringLiteral("AC"), kNit,
                  QStringLiteral("7")});
        // 3001234567 does not fit in a 32-bit integer, hence the 64-bit type.
        for (qint64 t : {3001234567LL, 6041234LL})
            insertar("Telefono_Institucion (Cod_Institucion, Telefono_Institucion)", {kIps, t});
        for (const char *s : {"000001", "000003"})
            insertar("Portafolio_Servicio (Cod_Institucion, Cod_Servicio, Estado)",
                     {kIps, QString::fromLatin1(s), QStringLiteral("AC")});
        insertar("Portafolio_Servicio_Cups (Cod_Institucion, Cod_Servicio, Cod_Cups)",
                 {kIps, QStringLiteral("000001"), QStringLiteral("890201")});
        // This is the code outside the service's catalogue; loading and saving must both keep it.
        insertar("Portafolio_Servicio_Cups (Cod_Institucion, Cod_Servicio, Cod_Cups)",
                 {kIps, QStringLiteral("000001"), QStringLiteral("902210")});
        insertar("Portafolio_Servicio_Soat (Cod_Institucion, Cod_Servicio, Cod_Soat)",
                 {kIps, QStringLiteral("000001"), QStringLiteral("39145")});
        // The second service has only a timetable, so the load finds it there.
        insertar("Portafolio_Servicio_Especialis (Cod_Institucion, Cod_Servicio, Lunes, Martes, Miercoles, Jueves, "
                 "Viernes, Sabado, Domingo, Hora, Tipo_hora)",
                 {kIps, QStringLiteral("000001"), QStringLiteral("DR. PEREZ"), QVariant(), QVariant(), QVariant(),
                  QVariant(), QVariant(), QVariant(), 1, 3});
        // Tipo_hora 3 divides the day into 72 slots, so this row fills the very last cell, Sunday
        // at slot 72, and the row before it fills the first, Monday at slot 1. Together they check
        // both ends of the timetable.
        insertar("Portafolio_Servicio_Especialis (Cod_Institucion, Cod_Servicio, Lunes, Martes, Miercoles, Jueves, "
                 "Viernes, Sabado, Domingo, Hora, Tipo_hora)",
                 {kIps, QStringLiteral("000001"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                  QStringLiteral("DRA. ROJAS"), 72, 3});
        insertar("Portafolio_Servicio_Especialis (Cod_Institucion, Cod_Servicio, Lunes, Martes, Miercoles, Jueves, "
                 "Viernes, Sabado, Domingo, Hora, Tipo_hora)",
                 {kIps, QStringLiteral("000003"), QVariant(), QStringLiteral("LAB"), QVariant(), QVariant(), QVariant(),
                  QVariant(), QVariant(), 8, 1});
        insertar("Portafolio_Medicamento (Cod_Institucion, Cod_Medicamento)", {kIps, QStringLiteral("M2")});
        // The afternoon availability is NULL, meaning unknown. Saving without changes replaces it
        // with the total, giving 8, 10, 10 and 10.
        insertar("Cama (Cod_Institucion, Tipo_Servicio_Cama, Camas_Disponibles_Manana, Camas_Disponibles_Tarde, "
                 "Camas_Disponibles_Noche, Total_Camas)",
                 {kIps, 1, 8, QVariant(), 10, 10});
        // The old name shows whether a save updates this row, and LUIS shows whether it leaves the
        // other columns alone. The row is found through the tax number, which equals the
        // institution's.
        insertar("Hab_Institucion_Principal (Cod_Prestador, Num_NIT, Nombre_Institucion, Primer_Nombre_RL)",
                 {QStringLiteral("1200001"), kNit, QStringLiteral("VIEJO"), QStringLiteral("LUIS")});
    }

    // Every row of a table for the institution, as sorted text lines.
    QStringList filas(const QString &tabla, const QString &columnas)
    {
        QStringList r;
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // and callers pass fixed literals. The table must have a Cod_Institucion column.
        SqlQuery q(db(), QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla
                             + QStringLiteral(" WHERE Cod_Institucion = ?"));
        q.bind(kIps).exec();
        while (q.next()) {
            QStringList c;
            // NULL is written out as a word so that it differs from an empty string; a bed row may
            // read 1|8|NULL|10|10.
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            r << c.join(u'|');
        }
        // The query has no ORDER BY and a save may rewrite rows, so sorting keeps comparisons
        // independent of row order. It sorts as text, where "10" comes before "2".
        r.sort();
        return r;
    }

    // The offering as the window holds it after a cleared start.
    void prepararOferta(instituciones::OfertaInstitucion &o)
    {
        // Tests rely on the state left by these two calls: nothing is assigned and the catalogue
        // services stand in LstServicios, ready for AsignaServicio.
        o.contarCatalogos();
        o.Limpiar();
    }
};

} // namespace norvane::prueba
