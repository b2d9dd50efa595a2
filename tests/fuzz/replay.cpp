// Corpus replay for the fuzz targets when libFuzzer is not in use: runs every
// file named on the command line (or found in a folder named there) through
// LLVMFuzzerTestOneInput once. A crash or a failed check aborts the run.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    QStringList arquivos;
    for (int i = 1; i < argc; ++i) {
        const QString caminho = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(caminho).isDir()) {
            QDirIterator it(caminho, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                arquivos << it.next();
        } else {
            arquivos << caminho;
        }
    }
    arquivos.sort();
    for (const QString& a : std::as_const(arquivos)) {
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(a));
            return 1;
        }
        const QByteArray dados = f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.constData()),
                               static_cast<std::size_t>(dados.size()));
    }
    std::printf("%lld input(s) replayed\n", static_cast<long long>(arquivos.size()));
    return arquivos.isEmpty() ? 1 : 0;
}
