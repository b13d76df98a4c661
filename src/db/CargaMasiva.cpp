/*
 * Loads a delimited text file into a table with multi-row INSERTs, as a single unit of work.
 * FormatoCarga::leer turns a format file into a separator and an ordered list of typed columns.
 * CargarArchivo then reads the data line by line, has valorCampo check and convert each field, and
 * sends the values in batches under one transaction or, inside the caller's, one savepoint. A bad
 * line or a database error returns before that unit is confirmed or released, with the line or
 * range of lines concerned.
 */
#include "db/CargaMasiva.h"

#include "common/LectorLineas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <memory>

namespace norvane {

namespace {

const QString kPuntoGuardado = QStringLiteral("carga_masiva");

ResultadoCarga fallo(qint64 linea, const QString &texto)
{
    ResultadoCarga r;
    r.linea = linea;
    r.error = linea > 0 ? QStringLiteral("Línea %1: ").arg(linea) + texto : texto;
    return r;
}

// For two columns and two rows it gives INSERT INTO T (A, B) VALUES (?,?), (?,?). Names cannot be
// bound and go into the text as they are, so the caller must have checked them with
// esIdentificadorSeguro.
QString insercion(const QString &tabla, const QStringList &columnas, int filas)
{
    QStringList marcas(columnas.size(), QStringLiteral("?"));
    const QString fila = u'(' + marcas.join(u',') + u')';
    QStringList valores(filas, fila);
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ") + valores.join(QStringLiteral(", "));
}

// The bound value of one field; nullopt with the reason when it does not
// read as its type.
std::optional<QVariant> valorCampo(const Database &db, const FormatoCarga::Columna &c, QStringView campo,
                                   QString &razon)
{
    // An empty field is bound as NULL whatever its type, text included. One that holds only blanks
    // is not empty: as text it is kept, as a number or date it is refused.
    if (campo.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    switch (c.tipo) {
    case FormatoCarga::Tipo::Texto:
        return QVariant(campo.toString());
    case FormatoCarga::Tipo::Numero: {
        // Takes 12, -3.5, 12. and .5, but no decimal comma, thousands separator or exponent.
        static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        const QString t = campo.trimmed().toString();
        if (!numero.match(t).hasMatch()) {
            razon = QStringLiteral("el campo ") + c.nombre + QStringLiteral(" no es un número: ") + campo.toString();
            return std::nullopt;
        }
        // Bound as the text that was read, so no digits are lost in a conversion to double.
        return QVariant(t);
    }
    case FormatoCarga::Tipo::Fecha: {
        const QDate d = QDate::fromString(campo.trimmed().toString(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            razon = QStringLiteral("el campo ") + c.nombre + QStringLiteral(" no es una fecha dd/mm/aaaa: ")
                    + campo.toString();
            return std::nullopt;
        }
        return db.dialecto().valorFecha(d);
    }
    }
    // The three cases above all return, so only a tipo outside them gets here; the caller then
    // refuses the line.
    return std::nullopt;
}

} // namespace

std::optional<FormatoCarga> FormatoCarga::leer(const QString &ruta, QString *error)
{
    // The error pointer may be null; the caller then learns only that there is no format.
    auto fallar = [&](const QString &t) -> std::optional<FormatoCarga> {
        if (error)
            *error = t;
        return std::nullopt;
    };
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return fallar(QStringLiteral("No se puede leer el formato de carga ") + ruta + QStringLiteral(": ")
                      + f.errorString());
    FormatoCarga formato;
    QTextStream in(&f);
    int n = 0;
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        // Blank and comment lines count too, so the number in a message is the one an editor
        // shows.
        ++n;
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const auto donde = QStringLiteral("Formato de carga %1, línea %2: ").arg(ruta).arg(n);
        if (linea.startsWith(QLatin1String("separador="), Qt::CaseInsensitive)) {
            const QString s = linea.mid(10);
            // Accepted only while no column has been read. Without this line the separator keeps
            // the default of FormatoCarga.
            if (s.size() != 1 || !formato.columnas.isEmpty())
                return fallar(donde + QStringLiteral("el separador es un solo carácter, antes de los campos"));
            formato.separador = s.at(0);
            continue;
        }
        const QStringList partes = linea.split(u' ', Qt::SkipEmptyParts);
        Columna c;
        c.nombre = partes.value(0);
        // value(1) is empty when the line holds only a name, and such a column is text.
        const QString tipo = partes.value(1).toLower();
        if (partes.size() > 2 || !esIdentificadorSeguro(c.nombre))
            return fallar(donde + QStringLiteral("se esperaba un nombre de columna y su tipo"));
        if (tipo.isEmpty() || tipo == QLatin1String("texto"))
            c.tipo = Tipo::Texto;
        else if (tipo == QLatin1String("numero"))
            c.tipo = Tipo::Numero;
        else if (tipo == QLatin1String("fecha"))
            c.tipo = Tipo::Fecha;
        else
            return fallar(donde + QStringLiteral("tipo desconocido ") + partes.value(1));
        // The order of these lines is the order of the fields in the data file.
        formato.columnas << c;
    }
    if (formato.columnas.isEmpty())
        return fallar(QStringLiteral("El formato de carga ") + ruta + QStringLiteral(" no nombra ningún campo"));
    return formato;
}

ResultadoCarga CargarArchivo(const Database &db, const QString &tabla, const QString &rutaArchivo,
                             const FormatoCarga &formato, bool dentroDeTransaccion)
{
    QStringList columnas;
    // Names are checked here again because a FormatoCarga can also be built without leer, and
    // these go straight into the INSERT.
    for (const FormatoCarga::Columna &c : formato.columnas) {
        if (!esIdentificadorSeguro(c.nombre))
            return fallo(0, QStringLiteral("Nombre de columna no válido: ") + c.nombre);
        columnas << c.nombre;
    }
    if (!esIdentificadorSeguro(tabla))
        return fallo(0, QStringLiteral("Nombre de tabla no válido: ") + tabla);
    if (columnas.isEmpty())
        return fallo(0, QStringLiteral("El formato de carga no nombra ningún campo"));

    LectorLineas lector;
    if (!lector.abrir(rutaArchivo))
        return fallo(0, QStringLiteral("No se puede abrir el archivo ") + rutaArchivo + QStringLiteral(": ")
                            + lector.error());

    const int porLote = db.dialecto().filasPorInsercion(int(columnas.size()));
    qint64 cargadas = 0;
    // First and last line of the batch being filled or sent, for the error message; both are 0
    // while no line is involved.
    qint64 primeraDelLote = 0;
    qint64 ultimaDelLote = 0;
    try {
        // Exactly one of the two is created. They are declared before the queries, so on leaving
        // the block early the queries are destroyed first.
        std::unique_ptr<Transaccion> transaccion;
        std::unique_ptr<PuntoGuardado> punto;
        if (dentroDeTransaccion)
            punto = std::make_unique<PuntoGuardado>(db, kPuntoGuardado);
        else
            transaccion = std::make_unique<Transaccion>(db, "carga masiva");

        SqlQuery lote(db, insercion(tabla, columnas, porLote), "carga masiva");
        QVariantList valores;
        valores.reserve(porLote * columnas.size());
        int filasEnLote = 0;
        // Rows are counted only once exec has returned. The values must hold exactly the marks of
        // q, so q must be built for filasEnLote rows.
        auto enviar = [&](SqlQuery &q) {
            q.bindTodos(valores).exec();
            cargadas += filasEnLote;
            valores.clear();
            filasEnLote = 0;
        };

        QString linea;
        while (lector.siguiente(linea)) {
            if (lector.cortada())
                return fallo(lector.numeroLinea(), kMsgLineaDemasiadoLarga);
            if (linea.isEmpty())
                continue;
            // Empty parts are kept, so A;;B has three fields and the middle one loads as NULL. The
            // views point into linea, which must stay unchanged until the values have been taken
            // out.
            const QList<QStringView> campos = QStringView(linea).split(formato.separador);
            if (campos.size() != columnas.size()) {
                return fallo(lector.numeroLinea(), QStringLiteral("tiene %1 campos y se esperaban %2")
                                                       .arg(campos.size())
                                                       .arg(columnas.size()));
            }
            for (qsizetype i = 0; i < campos.size(); ++i) {
                QString razon;
                const auto v = valorCampo(db, formato.columnas[i], campos[i], razon);
                if (!v)
                    return fallo(lector.numeroLinea(), razon);
                valores << *v;
            }
            if (filasEnLote++ == 0)
                primeraDelLote = lector.numeroLinea();
            ultimaDelLote = lector.numeroLinea();
            if (filasEnLote == porLote)
                enviar(lote);
        }
        // The loop ends in the same way at the end of the file and on a read error. Checking
        // before the remainder is sent keeps a half-read file from being confirmed.
        if (!lector.error().isEmpty())
            return fallo(lector.numeroLinea() + 1, QStringLiteral("error de lectura: ") + lector.error());
        if (filasEnLote > 0) {
            // A statement has a fixed number of marks, so the last rows need a shorter one: with
            // 100 rows per batch, 250 lines go as 100, 100 and 50.
            SqlQuery resto(db, insercion(tabla, columnas, filasEnLote), "carga masiva");
            enviar(resto);
        }
        // From here on a failure comes from releasing or confirming, not from a line. With both at
        // 0 the handler reports it without a line number.
        primeraDelLote = ultimaDelLote = 0;
        if (punto)
            punto->liberar();
        if (transaccion)
            transaccion->confirmar();
    } catch (const DbError &e) {
        // Several rows go in one statement: the failing line lies among them.
        if (primeraDelLote == ultimaDelLote)
            return fallo(primeraDelLote, e.mensaje());
        // Passes 0 so that the range is not preceded by a single line number, then sets the first
        // line of the batch in the result.
        ResultadoCarga r = fallo(0, QStringLiteral("Líneas %1 a %2: ").arg(primeraDelLote).arg(ultimaDelLote)
                                        + e.mensaje());
        r.linea = primeraDelLote;
        return r;
    }
    ResultadoCarga r;
    r.ok = true;
    r.filas = cargadas;
    return r;
}

ResultadoCarga CargarConBcp(const Database &db, const QString &tabla, QString &carpeta, const QString &archivo,
                            const QString &archivoFormato, const QString &carpetaFormatos)
{
    // Changes the caller's carpeta into the full path, also when the load fails afterwards. No
    // separator is added between the two, so carpeta must end in one.
    carpeta = carpeta.trimmed() + archivo;
    QString error;
    const auto formato = FormatoCarga::leer(QDir(carpetaFormatos).filePath(archivoFormato), &error);
    if (!formato)
        return fallo(0, error);
    return CargarArchivo(db, tabla, carpeta, *formato);
}

} // namespace norvane
