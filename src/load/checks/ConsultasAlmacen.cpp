/*
 * Answers the validators' cross-checks with selects on the stored Rips tables. Each look-up builds
 * its SQL text, gets the statement kept under an integer key from preparada, binds values in the
 * order of the placeholders, reads the rows and calls terminar. The text from sinValidacionAjena
 * and the values from enlazarCorrida belong together, so a look-up that uses one must use the
 * other at the matching place. Only the last person read is remembered between calls, until
 * nuevoRegistro drops it.
 */
#include "load/checks/ConsultasAlmacen.h"

#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {

// Keys of the prepared statements. Asociada is a base to which facturaAsociada adds the numeral
// and the dated flag, so the fixed look-ups must stay below that range.
enum Consulta { Persona = 1, Factura, Inicio, PersonasRemision, FacturasRemision, Asociada = 100 };

struct TablaNumeral
{
    const char *tabla;
    const char *tipo;   // document columns of the person
    const char *numero;
    bool mismaPersona;  // numerals 3 and 4
};

// Numerals count from 1, so 3 reads t[2], the medicines table; anything outside 1 to 7 gives
// nullptr, which facturaAsociada turns into an empty answer.
const TablaNumeral *tablaNumeral(int numeral)
{
    // The position of a row is its numeral, so reordering or inserting rows would send callers to
    // another table.
    static const TablaNumeral t[] = {
        {"Rips_Consulta", "Tipo_Documento", "Num_Documento", false},
        {"Rips_Procedimiento", "Tipo_Documento", "Num_Documento", false},
        {"Rips_Medicamentos", "Tipo_Documento", "Num_Documento", true},
        {"Rips_Otros_Servicios", "Tipo_Documento", "Num_Documento", true},
        {"Rips_Urgencia", "Tipo_Documento", "Num_Documento", false},
        {"Rips_Hospitalizacion", "Tipo_Documento", "Num_Documento", false},
        {"Rips_Recien_Nacido", "Tipo_Documento_Madre", "Num_Documento_Madre", false},
    };
    return numeral >= 1 && numeral <= 7 ? &t[numeral - 1] : nullptr;
}

} // namespace

// The database is kept by reference and must outlive this object. The run is fixed for the
// object's lifetime, which keeps the placeholders of the stored statements in step with the values
// bound later.
ConsultasAlmacenBD::ConsultasAlmacenBD(const Database &db, std::optional<CorridaValidacion> corrida)
    : m_db(db), m_corrida(std::move(corrida))
{
}

// Builds a condition that starts with AND, so it must follow an existing condition. The alias
// comes with its dot, or empty: "RF." prefixes the columns here as it is, while sinFilasValidacion
// is handed "RF".
QString ConsultasAlmacenBD::sinValidacionAjena(const QString &alias) const
{
    const QString almacenadas = sinFilasValidacion(alias.chopped(alias.endsWith(u'.') ? 1 : 0));
    if (!m_corrida)
        return QLatin1String(" AND ") + almacenadas;
    // A run that died left rows of the same operator: not this run's.
    QString propias = QLatin1String("(") + alias + QLatin1String("Tipo_RIPS = 'V' AND COALESCE(") + alias +
                      QLatin1String("Cod_Usuario, '') = ?");
    // This second placeholder exists only for a valid start time; enlazarCorrida makes the same
    // test, and the two must change together.
    if (m_corrida->desde.isValid())
        propias += QLatin1String(" AND ") + alias + QLatin1String("Fecha_Sistema >= ?");
    // The outer parentheses keep the OR inside this condition; without them an own "V" row would
    // match whatever invoice or person was asked for.
    return QLatin1String(" AND (") + almacenadas + QLatin1String(" OR ") + propias + QLatin1String("))");
}

// Appends nothing, the operator, or the operator and the start time, matching the placeholders of
// sinValidacionAjena. Call it when the list has reached the place where that condition stands in
// the SQL.
void ConsultasAlmacenBD::enlazarCorrida(QVariantList &valores) const
{
    if (!m_corrida)
        return;
    valores << m_corrida->operador;
    if (m_corrida->desde.isValid())
        valores << m_db.dialecto().valorFechaHora(m_corrida->desde);
}

ConsultasAlmacenBD::~ConsultasAlmacenBD() = default;

// On a hit the sql and contexto arguments are ignored, so one key must stand for one statement
// text. The shared pointer keeps the returned reference valid when the hash grows.
SqlQuery &ConsultasAlmacenBD::preparada(int clave, const QString &sql, const char *contexto)
{
    auto it = m_consultas.find(clave);
    if (it == m_consultas.end())
        it = m_consultas.insert(clave, std::make_shared<SqlQuery>(m_db, sql, contexto));
    return **it;
}

// Clearing the flag is enough: the old key and person stay in place but are not consulted until
// the next read replaces them.
void ConsultasAlmacenBD::nuevoRegistro()
{
    m_hayPersona = false;
}

std::optional<PersonaAlmacenada> ConsultasAlmacenBD::persona(QStringView tipoDoc, QStringView numDoc,
                                                             QStringView remision)
{
    // The separator keeps the parts distinct: without it, type "A" with number "12" and type "A1"
    // with number "2" would share one key.
    const QString clave = tipoDoc + u'\x1f' + numDoc + u'\x1f' + remision;
    // A remembered absence counts as a hit too, so a person who is not stored is looked up once
    // for the record, not again for each field.
    if (m_hayPersona && clave == m_personaClave)
        return m_persona;
    SqlQuery &q = preparada(Persona,
                            m_db.dialecto().limitar(QStringLiteral("SELECT Edad, Tipo_Edad, Sexo FROM Rips_Usuario "
                                                                   "WHERE Tipo_Documento = ? AND Num_Documento = ? "
                                                                   "AND Remision = ?")
                                                        + sinValidacionAjena(QString()),
                                                    1),
                            "usuario del registro");
    QVariantList valores{tipoDoc.toString(), numDoc.toString(), remision.toString()};
    enlazarCorrida(valores);
    q.bindTodos(valores).exec();
    std::optional<PersonaAlmacenada> p;
    if (q.next())
        p = PersonaAlmacenada{q.value(0), q.value(1), q.value(2)};
    q.terminar();
    // The memory is written only after the read has finished, so a database error thrown on the
    // way cannot leave a half-read person under the new key.
    m_hayPersona = true;
    m_personaClave = clave;
    m_persona = p;
    return p;
}

// The remission goes unused because an invoice counts under any remission; one row is enough to
// prove that it exists.
bool ConsultasAlmacenBD::facturaAlmacenada(QStringView numFactura, QStringView codIps, QStringView)
{
    SqlQuery &q = preparada(Factura,
                            m_db.dialecto().limitar(QStringLiteral("SELECT Num_Factura FROM Rips_Servicios_Facturados "
                                                                   "WHERE Num_Factura = ? AND Cod_IPS = ?")
                                                        + sinValidacionAjena(QString()),
                                                    1),
                            "factura del registro");
    QVariantList valores{numFactura.toString(), codIps.toString()};
    enlazarCorrida(valores);
    q.bindTodos(valores).exec();
    const bool hay = q.next();
    q.terminar();
    return hay;
}

// Asks for one row more than tope to tell a full answer from a cut one. With tope 2 the limit is
// 3: a third row makes n 3, is not handed to fila, and the result is false.
bool ConsultasAlmacenBD::filasDeRemision(int clave, const QString &select, const char *contexto,
                                         QStringView remision, qsizetype tope,
                                         const std::function<void(SqlQuery &)> &fila)
{
    SqlQuery &q = preparada(clave, m_db.dialecto().limitar(select + sinValidacionAjena(QString()), int(tope) + 1),
                            contexto);
    QVariantList valores{remision.toString()};
    enlazarCorrida(valores);
    q.bindTodos(valores).exec();
    qsizetype n = 0;
    while (q.next() && ++n <= tope)
        fila(q);
    q.terminar();
    return n <= tope;
}

// An empty list means that the remission has no users, while nullopt means more than tope; the
// partly filled list is then discarded, so no caller takes it for complete.
std::optional<QList<PersonaDeRemision>> ConsultasAlmacenBD::personasDeRemision(QStringView remision,
                                                                               qsizetype tope)
{
    QList<PersonaDeRemision> l;
    if (!filasDeRemision(PersonasRemision,
                         QStringLiteral("SELECT Tipo_Documento, Num_Documento, Edad, Tipo_Edad, Sexo "
                                        "FROM Rips_Usuario WHERE Remision = ?"),
                         "usuarios de la remisión", remision, tope, [&l](SqlQuery &q) {
                             l.append(PersonaDeRemision{q.value(0).toString(), q.value(1).toString(),
                                                        PersonaAlmacenada{q.value(2), q.value(3), q.value(4)}});
                         }))
        return std::nullopt;
    return l;
}

std::optional<QList<FacturaDeRemision>> ConsultasAlmacenBD::facturasDeRemision(QStringView remision,
                                                                               qsizetype tope)
{
    QList<FacturaDeRemision> l;
    if (!filasDeRemision(FacturasRemision,
                         QStringLiteral("SELECT Num_Factura, Cod_IPS FROM Rips_Servicios_Facturados "
                                        "WHERE Remision = ?"),
                         "facturas de la remisión", remision, tope, [&l](SqlQuery &q) {
                             // The column positions follow the select above: number first, then
                             // provider.
                             l.append(FacturaDeRemision{q.value(0).toString(), q.value(1).toString()});
                         }))
        return std::nullopt;
    return l;
}

// Keeps a missing invoice apart from one without a date: encontrada is set by the row itself, so a
// NULL start date gives true with an invalid fechaInicio.
InicioFactura ConsultasAlmacenBD::inicioFactura(QStringView codIps, QStringView numFactura)
{
    SqlQuery &q = preparada(Inicio,
                            m_db.dialecto().limitar(QStringLiteral("SELECT Fecha_Inicio FROM Rips_Servicios_Facturados "
                                                                   "WHERE Cod_IPS = ? AND Num_Factura = ?")
                                                        + sinValidacionAjena(QString()),
                                                    1),
                            "fecha de inicio de la factura");
    QVariantList valores{codIps.toString(), numFactura.toString()};
    enlazarCorrida(valores);
    q.bindTodos(valores).exec();
    InicioFactura r;
    if (q.next()) {
        r.encontrada = true;
        r.fechaInicio = m_db.dialecto().leerFecha(q.value(0));
    }
    q.terminar();
    return r;
}

// Assembles the SQL in pieces and appends the values in step with them, since binding goes by
// position: join, invoice, person, then date. A row found is the answer to the numeral's question,
// and its document is returned.
std::optional<DocumentoAsociado> ConsultasAlmacenBD::facturaAsociada(int numeral, QStringView codIps,
                                                                     QStringView factura, QStringView tipoDoc,
                                                                     QStringView numDoc, const QDate &fecha)
{
    const TablaNumeral *t = tablaNumeral(numeral);
    if (!t)
        return std::nullopt;
    const QString tabla = QLatin1String(t->tabla);
    const QString tipo = QLatin1String("D.") + QLatin1String(t->tipo);
    const QString numero = QLatin1String("D.") + QLatin1String(t->numero);
    // Numerals 3 and 4 ignore fecha, as their join already ties the row to the invoice's start
    // date; an invalid fecha leaves the date test out for the others.
    const bool conFecha = !t->mismaPersona && fecha.isValid();
    QString sql = QLatin1String("SELECT ") + tipo + QLatin1String(", ") + numero + QLatin1String(" FROM ") + tabla +
                  QLatin1String(" D");
    QVariantList valores;
    if (t->mismaPersona) {
        // The stored row is tied to the invoice through its Fecha_Factura; a
        // NULL one stands for the current date and time.
        sql += QLatin1String(" INNER JOIN Rips_Servicios_Facturados RF ON RF.Cod_IPS = ? AND RF.Num_Factura = ? "
                             "AND RF.Fecha_Inicio = COALESCE(D.Fecha_Factura, ") +
               m_db.dialecto().fechaHoraActual() + u')' + sinValidacionAjena(QStringLiteral("RF."));
        // The join's placeholders come before those of WHERE, so provider and invoice are bound
        // here and once more below.
        valores << codIps.toString() << factura.toString();
        enlazarCorrida(valores);
    }
    sql += QLatin1String(" WHERE D.Cod_IPS = ? AND D.Num_Factura = ?");
    valores << codIps.toString() << factura.toString();
    if (t->mismaPersona) {
        sql += QLatin1String(" AND ") + numero + QLatin1String(" = ? AND ") + tipo + QLatin1String(" = ?");
    } else {
        // A difference in either part makes another person: the same number under a different
        // document type matches too.
        sql += QLatin1String(" AND (") + numero + QLatin1String(" <> ? OR ") + tipo + QLatin1String(" <> ?)");
    }
    // Number before type, the reverse of the parameter order, because both forms of the condition
    // above name the number first.
    valores << numDoc.toString() << tipoDoc.toString();
    if (conFecha) {
        // EXISTS only tests that a stored invoice starts on that date; it adds no columns and does
        // not multiply the detail rows.
        sql += QLatin1String(" AND EXISTS (SELECT 1 FROM Rips_Servicios_Facturados RF WHERE RF.Cod_IPS = ? "
                             "AND RF.Num_Factura = ? AND RF.Fecha_Inicio = ?")
               + sinValidacionAjena(QStringLiteral("RF.")) + u')';
        valores << codIps.toString() << factura.toString() << m_db.dialecto().valorFecha(fecha);
        enlazarCorrida(valores);
    }
    // The text varies with the numeral and the date test, so both enter the key: numeral 1 gives
    // 102 undated and 103 dated, numeral 7 gives 114 and 115, with no overlap.
    SqlQuery &q = preparada(Asociada + numeral * 2 + (conFecha ? 1 : 0), m_db.dialecto().limitar(sql, 1),
                            "factura asociada a otro afiliado");
    q.bindTodos(valores).exec();
    std::optional<DocumentoAsociado> r;
    if (q.next())
        r = DocumentoAsociado{q.value(0).toString(), q.value(1).toString()};
    q.terminar();
    return r;
}

} // namespace norvane
