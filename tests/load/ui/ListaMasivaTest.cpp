// The mass-load list: its entries, its file and the window that builds it.

#include "common/LectorLineas.h"
#include "common/Utilidades.h"
#include "ui/DialogoComun.h"
#include "load/ui/FrmIpsRips.h"
#include "load/ui/ListaCargue.h"

#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::ui;

namespace {

using Falla = EntradaLista::Falla;

QString escribir(const QString &ruta, const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
    return ruta;
}

} // namespace

// The list's line comes from the control file's first line: the code and
// the date exactly as written, then the full path.
TEST(ListaCargue, EntradaDesdeLaPrimeraLinea)
{
    QTemporaryDir d;
    struct Caso
    {
        const char *contenido;
        Falla falla;
        const char *linea; // before the path
    } casos[] = {
        {"050010000101,31/05/2011,AF000123,3\r\nxx\r\n", Falla::Ninguna, "050010000101, 31/05/2011, "},
        {" EPS001 , 31/05/2011,AF000123,3", Falla::Ninguna, " EPS001 ,  31/05/2011, "},
        {"050010000101,31/05/2011", Falla::Formato, ""},
        {"050010000101 31/05/2011 AF000123 3", Falla::Formato, ""},
        {",31/05/2011,AF000123,3", Falla::Formato, ""},
        {"   \r\n050010000101,31/05/2011,AF000123,3", Falla::Vacia, ""},
        {"", Falla::Vacia, ""},
    };
    int i = 0;
    for (const Caso &c : casos) {
        const QString ruta = escribir(d.filePath(QStringLiteral("CT%1.txt").arg(++i)), c.contenido);
        const EntradaLista e = EntradaDeControl(ruta);
        EXPECT_EQ(e.falla, c.falla) << c.contenido;
        if (c.falla == Falla::Ninguna)
            EXPECT_EQ(e.linea, QString::fromLatin1(c.linea) + QDir::toNativeSeparators(ruta)) << c.contenido;
    }
    EXPECT_EQ(EntradaDeControl(d.filePath(QStringLiteral("no_existe.txt"))).falla, Falla::NoAbre);
}

TEST(ListaCargue, NombresNoPermitidos)
{
    EXPECT_FALSE(NombreNoPermitido(QStringLiteral("/datos/área/ñandú/CT000123.txt")));
    for (const char16_t *r : {u"/datos/ÁREA/CT000123.txt", u"/datos/CT00Ñ.txt", u"/Ú/CT.txt", u"/É/CT.txt",
                              u"/Í/CT.txt", u"/Ó/CT.txt", u"/datos/Łódź/CT000123.txt"})
        EXPECT_TRUE(NombreNoPermitido(QString::fromUtf16(r))) << QString::fromUtf16(r).toStdString();
}

// Written whole in Windows-1252 with CR LF; a list that cannot be written
// leaves the earlier one as it was.
TEST(ListaCargue, EscrituraYLectura)
{
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("CargueIps.Brv"));
    EXPECT_FALSE(LeerListaCargue(ruta).has_value());
    const QStringList lineas{QStringLiteral("050010000101, 31/05/2011, /datos/área/CT000123.txt"),
                             QStringLiteral("EPS001, 15/04/2011, /datos/CT000124.txt")};
    ASSERT_TRUE(EscribirListaCargue(ruta, lineas));
    EXPECT_EQ(leerArchivo(ruta), AWindows1252(QString(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))));
    EXPECT_EQ(LeerListaCargue(ruta).value_or(QStringList()), lineas);

    // The list's folder is a file: nothing can be written there.
    const QString bloqueada = escribir(d.filePath(QStringLiteral("archivo")), "x") + QStringLiteral("/CargueIps.Brv");
    QString error;
    EXPECT_FALSE(EscribirListaCargue(bloqueada, lineas, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

class VentanaLista : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Inicializar(&mensajes);
        DialogoComun::instancia().fijarEleccion([this](const PeticionAbrir &p) {
            peticiones << p;
            return elecciones.isEmpty() ? QStringList() : elecciones.takeFirst();
        });
        entorno.rutaLista = d.filePath(QStringLiteral("datos/CargueIps.Brv"));
        entorno.nivel = 5;
        entorno.estado = [this](const QString &t) { estados << t; };
    }
    void TearDown() override
    {
        DialogoComun::instancia().fijarEleccion({});
        Inicializar(&sinMensajes);
    }

    std::unique_ptr<FrmIpsRips> ventana()
    {
        auto v = std::make_unique<FrmIpsRips>(archivo, entorno);
        v->show();
        return v;
    }
    QString control(const QString &nombre, const QByteArray &primera = "050010000101,31/05/2011,AF000123,3")
    {
        return escribir(d.filePath(nombre), primera + "\r\n");
    }
    static QStringList lista(const QListWidget *l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    QStringList avisos() const
    {
        QStringList t;
        for (const auto &m : mensajes.llamadas()) {
            if (!m.pregunta)
                t << m.texto;
        }
        return t;
    }
    QString linea(const QString &ruta) const
    {
        return QStringLiteral("050010000101, 31/05/2011, ") + QDir::toNativeSeparators(ruta);
    }

    QTemporaryDir d;
    QString archivo = QStringLiteral("previo");
    EntornoListaCargue entorno;
    MensajesDePrueba mensajes;
    MensajesSinInterfaz sinMensajes;
    QList<QStringList> elecciones;
    QList<PeticionAbrir> peticiones;
    QStringList estados;
};

} // namespace

// The selection: several files at once, each checked on its own; the same
// file twice, a badly formed or empty control file and a capital accented
// name are refused with their messages; the window grows once the list
// holds entries; "Iniciar &Secuencia" is enabled at the end.
TEST_F(VentanaLista, SeleccionConSusReglas)
{
    const QString uno = control(QStringLiteral("uno/CT000123.txt"));
    const QString dos = control(QStringLiteral("dos/CT000124.txt"));
    const QString malo = control(QStringLiteral("uno/CT000125.txt"), "sin comas");
    const QString vacio = control(QStringLiteral("uno/CT000126.txt"), "");
    const QString acento = control(QStringLiteral("ÁREA/CT000127.txt"));

    auto v = ventana();
    EXPECT_TRUE(archivo.isEmpty()) << "every opening starts with no answer";
    EXPECT_TRUE(v->CmdAceptar->isEnabled());
    EXPECT_FALSE(v->CmdCargue->isEnabled());
    EXPECT_FALSE(v->ampliada());

    elecciones << QStringList{uno, malo, vacio} << QStringList{uno, dos} << QStringList{acento};
    mensajes.responder(true);  // another file
    mensajes.responder(false); // no more
    v->CmdAceptar_Click();

    EXPECT_EQ(lista(v->lstIPS), (QStringList{linea(uno), linea(dos)}));
    EXPECT_EQ(lista(v->lstCodIPS), lista(v->lstIPS));
    EXPECT_EQ(avisos(), (QStringList{QStringLiteral("Formato Incorrecto en el Archivo Seleccionado «") +
                                         QDir::toNativeSeparators(malo) + QStringLiteral("» "),
                                     QStringLiteral("Archivo no pudo ser leído. Se encontraron registros "
                                                    "inconsistentes. Se recomienda la devolución a su fuente de origen"),
                                     QStringLiteral("Archivo Ya se ha Adicionado a la Lista de Importaciones")}));
    // Two dialogs, two questions; the third choice was never offered.
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Importar Archivo Rips "));
    EXPECT_TRUE(peticiones[0].multiple);
    EXPECT_EQ(peticiones[1].titulo, QStringLiteral("Importar Archivo Rips CT000123.txt"));
    EXPECT_EQ(peticiones[1].carpetaInicial, QFileInfo(vacio).absolutePath()) << "the last file chosen's folder";
    EXPECT_TRUE(v->ampliada());
    EXPECT_TRUE(v->CmdCargue->isEnabled());
    EXPECT_FALSE(v->ListaAlmacenada());
    EXPECT_TRUE(estados.contains(QStringLiteral("Registrando Archivo Seleccionado...")));

    // A capital accent refuses the whole choice and ends the loop.
    mensajes.limpiar();
    v->CmdAceptar_Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("El nombre del archivo seleccionado contiene caracteres no "
                                                   "permitidos.  Debe modificar este nombre para poder seleccionar "
                                                   "el archivo")});
    EXPECT_EQ(v->lstIPS->count(), 2);

    // A double click takes the selected entry out of both lists.
    v->lstIPS->setCurrentRow(0);
    v->lstIPS_DblClick();
    EXPECT_EQ(lista(v->lstIPS), QStringList{linea(dos)});
    EXPECT_EQ(lista(v->lstCodIPS), QStringList{linea(dos)});

    // Closed without storing: no answer.
    v->close();
    EXPECT_TRUE(archivo.isEmpty());
}

// "&Almacenar" writes the list and answers "OK"; the window closed after it
// still answers "OK". A list that cannot be written is told and never
// answers "OK".
TEST_F(VentanaLista, AlmacenarYSuFalla)
{
    const QString uno = control(QStringLiteral("CT000123.txt"));
    auto v = ventana();
    EXPECT_TRUE(v->cmdAlmacenar_Click()) << "an empty list writes nothing";
    EXPECT_FALSE(QFile::exists(entorno.rutaLista));
    elecciones << QStringList{uno};
    mensajes.responder(false);
    v->CmdAceptar_Click();
    ASSERT_TRUE(v->cmdAlmacenar_Click());
    EXPECT_EQ(archivo, QStringLiteral("OK"));
    EXPECT_TRUE(v->ListaAlmacenada());
    EXPECT_EQ(leerArchivo(entorno.rutaLista), AWindows1252(QString(linea(uno) + QStringLiteral("\r\n"))));
    v->close();
    EXPECT_EQ(archivo, QStringLiteral("OK"));

    // Same list, a folder that cannot hold it.
    entorno.rutaLista = escribir(d.filePath(QStringLiteral("ocupado")), "x") + QStringLiteral("/CargueIps.Brv");
    archivo.clear();
    v = ventana();
    elecciones << QStringList{uno};
    mensajes.responder(false);
    v->CmdAceptar_Click();
    mensajes.limpiar();
    mensajes.responder(true); // start now
    v->CmdCargue_Click();
    EXPECT_TRUE(v->isVisible()) << "the sequence does not start on a list that was not stored";
    EXPECT_TRUE(archivo.isEmpty());
    EXPECT_FALSE(v->ListaAlmacenada());
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos()[0].startsWith(QStringLiteral("No se pudo almacenar la lista de archivos a procesar en «")));
    v->close();
    EXPECT_TRUE(archivo.isEmpty());
}

// "&Selección Previa" takes up the stored list as it is; the sequence then
// starts without writing it again. No to the start question leaves the
// window open without an answer; without a stored list the operator is told.
TEST_F(VentanaLista, SeleccionPreviaEInicioDeLaSecuencia)
{
    auto v = ventana();
    mensajes.responder(true);
    v->cmdConfig_Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("No Existe algún archivo de Configuración Previa. Utilice el "
                                                   "Botón Seleccionar para Adicionar Archivos")});
    EXPECT_EQ(mensajes.llamadas().last().titulo, QStringLiteral("Norvane Rips"));

    const QByteArray guardada = "EPS001, 15/04/2011, /no/importa/CT000124.txt\r\nlinea sin revisar\r\n";
    escribir(entorno.rutaLista, guardada);
    mensajes.responder(true);
    v->cmdConfig_Click();
    EXPECT_EQ(lista(v->lstIPS), (QStringList{QStringLiteral("EPS001, 15/04/2011, /no/importa/CT000124.txt"),
                                             QStringLiteral("linea sin revisar")}));
    EXPECT_TRUE(v->ampliada());
    EXPECT_TRUE(v->CmdCargue->isEnabled());

    mensajes.responder(false);
    v->CmdCargue_Click();
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(archivo.isEmpty());

    QFile::remove(entorno.rutaLista);
    mensajes.responder(true);
    v->CmdCargue_Click();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(archivo, QStringLiteral("OK"));
    EXPECT_FALSE(QFile::exists(entorno.rutaLista)) << "a list taken up is not written again";
}

// The selection needs a level above 3 in the window's tag.
TEST_F(VentanaLista, SeleccionarSegunElNivel)
{
    entorno.nivel = 3;
    EXPECT_FALSE(ventana()->CmdAceptar->isEnabled());
    entorno.nivel = 4;
    EXPECT_TRUE(ventana()->CmdAceptar->isEnabled());
}
