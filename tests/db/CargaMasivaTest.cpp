/*
 * Tests the bulk load of delimited text files into a table, on each database engine. The fixture
 * creates the table and a matching column format, and its helpers write the files into the
 * temporary database's folder. The tests then load them through CargarArchivo, or through
 * CargarConBcp with a format file, and count the rows left. The rule behind most of them is all or
 * nothing: a failed load leaves exactly the rows that were there before.
 */
#include "BaseDePrueba.h"
#include "common/LectorLineas.h"
#include "db/CargaMasiva.h"
#include "db/Schema.h"
#include "db/SqlQuery.h"

#include <QElapsedTimer>
#include <QFile>

using namespace norvane;

namespace {

class CargaMasiva : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be looked at here before db() is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        const Tabla t = Tabla(QStringLiteral("Carga_Prueba"))
                            .texto(QStringLiteral("Num_Factura"), 20, true)
                            .texto(QStringLiteral("Nombre"), 60)
                            .fecha(QStringLiteral("Fecha_Factura"))
                            .entero(QStringLiteral("Cantidad"))
                            .numerico(QStringLiteral("Valor"), 15, 2);
        for (const QString &sql : ddlCrearTabla(t, db().dialecto()))
            db().ejecutar(sql);
        // Columns go in the order of the fields in each line. Numero serves both the integer and
        // the decimal column, so a value such as 1.5 for Cantidad passes the format and is left to
        // the database.
        formato.columnas = {{QStringLiteral("Num_Factura"), FormatoCarga::Tipo::Texto},
                            {QStringLiteral("Nombre"), FormatoCarga::Tipo::Texto},
                            {QStringLiteral("Fecha_Factura"), FormatoCarga::Tipo::Fecha},
                            {QStringLiteral("Cantidad"), FormatoCarga::Tipo::Numero},
                            {QStringLiteral("Valor"), FormatoCarga::Tipo::Numero}};
    }

    QString escribir(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = base().carpeta() + u'/' + nombre;
        // Opening for writing truncates, so each call replaces an earlier file of the same name.
        // The file is closed when f goes out of scope, before the caller loads it. The check is
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }

    // n lines, CRLF, Windows-1252, ending in Ctrl-Z; line `mala` (1-based)
    // replaced by `textoMalo`.
    QString archivo(int n, int mala = 0, const QByteArray &textoMalo = {})
    {
        QByteArray b;
        b.reserve(n * 48);
        // Lines count from 1, so the default mala of 0 replaces none.
        for (int i = 1; i <= n; ++i) {
            if (i == mala) {
                b += textoMalo;
            } else {
                b += "F" + QByteArray::number(i) + ",IPS PE\xD1" "A " + QByteArray::number(i % 97) + ","
                     + QByteArray(i % 10 == 0 ? "" : "15/03/2004") + "," + QByteArray::number(i % 1000) + ","
                     + QByteArray::number(i) + ".50";
            }
            b += "\r\n";
        }
        // The mark follows the last line end and must not count as a row or as a short line.
        b += '\x1A';
        return escribir(QStringLiteral("AC.txt"), b);
    }

    qint64 filas() { return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Carga_Prueba")).toLongLong(); }

    FormatoCarga formato;
};

TEST_P(CargaMasiva, CienMilLineasEnUnaCarga)
{
    const QString ruta = archivo(100000);
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoCarga r = CargarArchivo(db(), QStringLiteral("Carga_Prueba"), ruta, formato);
    std::cout << "[ carga ] 100000 filas en " << reloj.elapsed() << " ms\n";
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.filas, 100000);
    EXPECT_EQ(filas(), 100000);

    SqlQuery q(db(), QStringLiteral("SELECT Nombre, Fecha_Factura, Cantidad, Valor FROM Carga_Prueba WHERE Num_Factura = ?"));
    q.bind(QStringLiteral("F99999")).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("IPS PEÑA 89"));
    EXPECT_EQ(db().dialecto().leerFecha(q.value(1)), QDate(2004, 3, 15));
    EXPECT_EQ(q.value(2).toInt(), 999);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 99999.5);
    q.bind(QStringLiteral("F100000")).exec();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull()) << "un campo vacío queda NULL";
}

TEST_P(CargaMasiva, UnaLineaMalaNoDejaNadaCargado)
{
    // This row exists before each load, so a count of 1 afterwards shows that a failure removed
    // the load's rows and nothing else.
    db().ejecutar(QStringLiteral("INSERT INTO Carga_Prueba (Num_Factura) VALUES (?)"), {QStringLiteral("PREVIA")});
    struct Caso { const char *nombre; int linea; QByteArray texto; const char *mensaje; };
    // Most bad lines come late, up to the very last, so that tens of thousands of good rows
    // precede the failure. The line without Num_Factura is well formed and only the database
    // refuses it. A null message marks the case whose outcome depends on the engine.
    const Caso casos[] = {
        {"campos de menos", 60001, "F1,X,15/03/2004,1", "tiene 4 campos y se esperaban 5"},
        {"campos de más", 7, "F1,X,15/03/2004,1,2,3", "tiene 6 campos"},
        {"fecha", 59999, "F1,X,31/02/2004,1,2", "Fecha_Factura no es una fecha"},
        {"número", 3, "F1,X,15/03/2004,uno,2", "Cantidad no es un número"},
        {"rechazo de la base", 45000, ",X,15/03/2004,1,2", "Error de base de datos"},
        {"entero con decimales", 45001, "F1,X,15/03/2004,1.5,2", nullptr},
    };
    for (const Caso &c : casos) {
        const ResultadoCarga r = CargarArchivo(db(), QStringLiteral("Carga_Prueba"), archivo(60001, c.linea, c.texto), formato);
        if (!c.mensaje) {
            // SQLite keeps 1.5 in an INTEGER column; PostgreSQL refuses it. Either way, all or nothing.
            EXPECT_EQ(filas(), r.ok ? 60002 : 1) << c.nombre;
            if (r.ok)
                db().ejecutar(QStringLiteral("DELETE FROM Carga_Prueba WHERE Num_Factura <> 'PREVIA'"));
            continue;
        }
        EXPECT_FALSE(r.ok) << c.nombre;
        EXPECT_EQ(r.filas, 0) << c.nombre;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.mensaje))) << c.nombre << ": " << qPrintable(r.error);
        EXPECT_TRUE(r.error.contains(QString::number(c.linea))) << c.nombre << ": " << qPrintable(r.error);
        // The line in the result may come before the bad one but not after it, while the error
        // text has to contain the bad line's number.
        EXPECT_LE(r.linea, c.linea) << c.nombre;
        EXPECT_EQ(filas(), 1) << c.nombre << ": sin filas a medias";
    }
}

TEST_P(CargaMasiva, ComoCargueConFormatoDeArchivo)
{
    // A column without a type, as Num_Factura here, is read as text.
    escribir(QStringLiteral("AC.fmt"), "# consultas\nseparador=,\nNum_Factura\nNombre texto\nFecha_Factura fecha\n"
                                       "Cantidad numero\nValor numero\n");
    archivo(3);
    QString carpeta = base().carpeta() + QStringLiteral("/   ");
    const ResultadoCarga r = CargarConBcp(db(), QStringLiteral("Carga_Prueba"), carpeta, QStringLiteral("AC.txt"),
                                          QStringLiteral("AC.fmt"), base().carpeta());
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.filas, 3);
    EXPECT_EQ(carpeta, base().carpeta() + QStringLiteral("/AC.txt")) << "carpeta recortada y nombre pegado";

    // A new variable is needed because the first call turned carpeta into the full path of the
    // file.
    QString otra = base().carpeta() + u'/';
    const ResultadoCarga sinFormato = CargarConBcp(db(), QStringLiteral("Carga_Prueba"), otra, QStringLiteral("AC.txt"),
                                                   QStringLiteral("AD1.fmt"), base().carpeta());
    EXPECT_FALSE(sinFormato.ok);
    EXPECT_TRUE(sinFormato.error.contains(QLatin1String("AD1.fmt")));

    QString error;
    // Names from a format file or from the caller are refused unless they are plain identifiers;
    // the final count of 3 shows the table still there and unchanged.
    escribir(QStringLiteral("malo.fmt"), "Num_Factura\nValor; DROP TABLE x\n");
    EXPECT_FALSE(FormatoCarga::leer(base().carpeta() + QStringLiteral("/malo.fmt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("línea 2"))) << qPrintable(error);
    const ResultadoCarga tablaMala = CargarArchivo(db(), QStringLiteral("Carga_Prueba; DROP TABLE Carga_Prueba"),
                                                   base().carpeta() + QStringLiteral("/AC.txt"), formato);
    EXPECT_FALSE(tablaMala.ok);
    EXPECT_EQ(filas(), 3);
}

TEST_P(CargaMasiva, DentroDeUnaTransaccionDelLlamador)
{
    Transaccion t(db());
    db().ejecutar(QStringLiteral("INSERT INTO Carga_Prueba (Num_Factura) VALUES (?)"), {QStringLiteral("PREVIA")});
    // The bad line has a single field. The caller's transaction must outlive this failure with
    // PREVIA in it and still accept the next load: 1 + 10 rows make the final 11.
    EXPECT_FALSE(CargarArchivo(db(), QStringLiteral("Carga_Prueba"), archivo(10, 5, "x"), formato, true).ok);
    EXPECT_EQ(filas(), 1) << "la carga fallida deshace solo lo suyo";
    EXPECT_TRUE(CargarArchivo(db(), QStringLiteral("Carga_Prueba"), archivo(10), formato, true).ok);
    t.confirmar();
    EXPECT_EQ(filas(), 11);
}

// Parameterized tests run only once instantiated, here for both engines.
NORVANE_EN_AMBOS_MOTORES(CargaMasiva);

} // namespace
