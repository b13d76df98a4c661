/*
 * Reads a stored institution into memory in two stages: its own record with telephones, and what
 * it offers. The record loader translates column values into the ranges its structure uses and
 * lets database errors reach the caller. The offer loader works in separate parts that swallow
 * such errors, so one unreadable table does not stop the rest. Within it, services are assigned
 * first, because procedures and timetables are then read for each assigned service by its
 * position.
 */
#include "institutions/CargaInstitucion.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "institutions/OfertaInstitucion.h"

#include <cmath>

namespace norvane::instituciones {

namespace {

// NULL and an empty column both come back as empty text, so callers cannot tell them apart.
QString texto(const SqlQuery &q, const char *columna)
{
    const QVariant v = q.value(QString::fromLatin1(columna));
    return v.isNull() ? QString() : v.toString();
}

// A stored number, or -1 for NULL.
qint64 numero(const SqlQuery &q, const char *columna)
{
    const QVariant v = q.value(QString::fromLatin1(columna));
    return v.isNull() ? -1 : v.toLongLong();
}

// Runs one part of the load; a part that fails leaves what it did so far.
template<typename F>
void parte(F &&f)
{
    try {
        f();
    } catch (const DbError &) {
    }
}

} // namespace

// An unknown code gives no value, which differs from a failed query: that throws DbError.
std::optional<DatosInstitucion> LeerInstitucion(const Database &db, const QString &codigo)
{
    SqlQuery q(db, QStringLiteral("SELECT * FROM Institucion WHERE Cod_Institucion = ?"), "institución");
    q.bind(codigo).exec();
    if (!q.next())
        return std::nullopt;
    DatosInstitucion d;
    d.codigo = texto(q, "Cod_Institucion");
    d.municipio = valorNumerico(texto(q, "Cod_Municipio"));
    d.direccion = texto(q, "Direccion");
    d.gerente = texto(q, "Jefe_Referencia");
    d.radiofrecuencia = texto(q, "RadioFrecuencia");
    const qint64 nivel = numero(q, "Nivel_Atencion");
    // Levels 0 to 3 are kept; NULL, which numero() turns into -1, and numbers outside that range
    // all become -1.
    d.nivel = nivel >= 0 && nivel <= 3 ? int(nivel) : -1;
    // The sense is reversed: a stored positive number gives 0, while zero, negatives and NULL give
    // 1.
    d.naturaleza = numero(q, "Naturaleza") > 0 ? 0 : 1;
    const qint64 linea = numero(q, "Linea");
    // Stored values count from 1 and the field from 0, so 2 becomes 1. Anything outside 1 to 3,
    // NULL included, becomes -1.
    d.linea = linea >= 1 && linea <= 3 ? int(linea - 1) : -1;
    d.tipo = int(numero(q, "Tipo_Institucion"));
    const qint64 lugar = numero(q, "Tipo_BarrioVereda");
    // Unlike the line above, the number is kept unshifted and 0 stands for none.
    d.tipoLugar = lugar >= 1 && lugar <= 3 ? int(lugar) : 0;
    d.lugar = numero(q, "BarrioVereda");
    d.curaciones = texto(q, "Horario_Curacion");
    d.externa = texto(q, "Horario_CExterna");
    d.vacunas = texto(q, "Horario_Vacuna");
    d.urgencias = texto(q, "Horario_Urgencia");
    d.especialistas = texto(q, "Horario_CEspecialista");
    // Builds the column names Num_Recursos0 to Num_Recursos6. The temporary byte array lives until
    // the full expression ends, so the pointer is valid for the whole call.
    for (int i = 0; i < 7; ++i)
        d.recursos[size_t(i)] = texto(q, QStringLiteral("Num_Recursos%1").arg(i).toLatin1().constData());
    d.nit = texto(q, "Nit");
    d.codVerif = texto(q, "Cod_Verificacion_Nit");
    q.terminar();

    SqlQuery t(db, QStringLiteral("SELECT Telefono_Institucion FROM Telefono_Institucion WHERE Cod_Institucion = ?"),
               "teléfonos de la institución");
    t.bind(codigo).exec();
    while (t.next())
        d.telefonos << t.value(0).toString();
    return d;
}

void CargarOferta(const Database &db, const QString &codigo, OfertaInstitucion &oferta)
{
    // Shared by the two service queries. Codes are matched as numbers, and the position is looked
    // up afresh for each row, so none is carried across an assignment. A service not found in
    // LstServicios is skipped.
    auto asignarServicios = [&](const QString &sql, const QVariantList &valores) {
        SqlQuery q(db, sql, "servicios de la institución");
        q.bindTodos(valores).exec();
        while (q.next()) {
            const int p = oferta.LstServicios.buscarNumero(valorNumerico(q.value(0).toString()));
            if (p >= 0)
                oferta.AsignaServicio(p);
        }
    };
    // A service counts here when it has at least one CUPS procedure and its portfolio entry is
    // active. The code is bound twice, once for each table.
    parte([&] {
        asignarServicios(QStringLiteral("SELECT DISTINCT PSC.Cod_Servicio FROM Portafolio_Servicio_Cups PSC, "
                                        "Portafolio_Servicio PS WHERE PSC.Cod_Institucion = ? AND PS.Cod_Institucion = ? "
                                        "AND PS.Estado = 'AC' AND PS.Cod_Servicio = PSC.Cod_Servicio "
                                        "ORDER BY PSC.Cod_Servicio"),
                         {codigo, codigo});
    });
    // Adds services known from the specialist timetable; this query applies no status condition.
    parte([&] {
        asignarServicios(QStringLiteral("SELECT DISTINCT Cod_Servicio FROM Portafolio_Servicio_Especialis "
                                        "WHERE Cod_Institucion = ? ORDER BY Cod_Servicio"),
                         {codigo});
    });
    parte([&] {
        SqlQuery q(db, QStringLiteral("SELECT Cod_Medicamento FROM Portafolio_Medicamento WHERE Cod_Institucion = ?"),
                   "medicamentos de la institución");
        q.bind(codigo).exec();
        while (q.next()) {
            // Medicines are matched by trimmed text, not as numbers like the services.
            const int p = oferta.LstMedicamentos.buscarCodigo(q.value(0).toString().trimmed());
            if (p >= 0)
                oferta.AsignarMedicamento(p);
        }
    });

    // Has to run after the services are assigned: index i means the same service in
    // LstAsignadosServ, in both procedure grids and in HorariosServicios.
    for (int i = 0; i < oferta.LstAsignadosServ.size(); ++i) {
        const QString servicio = oferta.LstAsignadosServ.at(i).codigo;
        // Each call is a part of its own, so a failed CUPS query still lets the SOAT codes load.
        // Codes are appended, so whatever the row already holds stays.
        auto codigos = [&](const char *sql, QStringList &fila) {
            parte([&] {
                SqlQuery q(db, QString::fromLatin1(sql), "procedimientos de la institución");
                q.bind(codigo).bind(servicio).exec();
                while (q.next())
                    fila << q.value(0).toString();
            });
        };
        codigos("SELECT Cod_Cups FROM Portafolio_Servicio_Cups WHERE Cod_Institucion = ? AND Cod_Servicio = ?",
                oferta.grdServicioCUPS[i]);
        codigos("SELECT Cod_Soat FROM Portafolio_Servicio_Soat WHERE Cod_Institucion = ? AND Cod_Servicio = ?",
                oferta.grdServicioSoat[i]);
        parte([&] {
            static const char *const kDias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
            SqlQuery q(db,
                       QStringLiteral("SELECT * FROM Portafolio_Servicio_Especialis WHERE Cod_Institucion = ? "
                                      "AND Cod_Servicio = ?"),
                       "horario de especialistas");
            q.bind(codigo).bind(servicio).exec();
            HorarioServicio *h = oferta.HorariosServicios.at(i);
            while (q.next()) {
                const QVariant tipo = q.value(QStringLiteral("Tipo_hora"));
                // The type is set again for each row, so the last row read decides it; NULL gives
                // an empty code.
                h->fijarCodigo(tipo.isNull() ? QString() : QString::number(tipo.toLongLong()));
                // The stored hour is rounded to the nearest whole number to give the grid row, so
                // 6.9999 lands on row 7 instead of being cut to 6.
                const int fila = int(std::lround(q.value(QStringLiteral("Hora")).toDouble()));
                for (int d = 0; d < 7; ++d) {
                    const QVariant v = q.value(QString::fromLatin1(kDias[d]));
                    // Days fill columns 1 to 7, Lunes first, and column 0 is not written here. A
                    // NULL day leaves its cell untouched.
                    if (!v.isNull())
                        h->fijarCelda(d + 1, fila, v.toString());
                }
            }
        });
    }

    parte([&] {
        SqlQuery q(db,
                   QStringLiteral("SELECT T.Cod_Servicio, T.Nombre_Servicio, C.Total_Camas FROM Cama C, "
                                  "Tipo_Servicio_Cama T WHERE C.Cod_Institucion = ? AND T.Cod_Servicio = C.Tipo_Servicio_Cama"),
                   "camas de la institución");
        q.bind(codigo).exec();
        while (q.next()) {
            const QString nombre = q.value(1).toString();
            // Name and bed total go to two parallel lists, so both get an entry for each row, with
            // empty text when the total is NULL. The service is then taken out of LstServicioCama,
            // where it is found by name.
            oferta.LstServicioCamaP.agregar(ItemLista{nombre, q.value(0).toString()});
            oferta.LstServicioCamaN.agregar(ItemLista{q.value(2).isNull() ? QString() : q.value(2).toString(), {}});
            oferta.LstServicioCama.quitar(oferta.LstServicioCama.buscarTexto(nombre));
        }
    });
    // Loading ends with no service current, whatever was current before.
    oferta.ServicioActual = -1;
}

} // namespace norvane::instituciones
