// The desktop printer path against a real CUPS scheduler: a private cupsd in a temporary
// folder (its own socket, spool and configuration) with raw test queues whose backend
// appends each job to a file. Skipped with a message where no cupsd can be started.
#include <gtest/gtest.h>

#ifdef KORV_HAVE_CUPS

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "listing_rig.h"
#include "platform/printer_ports.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::ListingRig;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary);
    out << s;
}

// The PDF printer of the desktop (printer-driver-cups-pdf): its backend and its driver.
constexpr const char* kPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// A cupsd of our own. Queues print through the backend "korvout", which appends the job
// to the file named in the device URI.
class PrivateCups {
  public:
    ~PrivateCups() { stop(); }

    // Empty when the server runs; otherwise why it could not be started.
    std::string start() {
        const char* cupsd = "/usr/sbin/cupsd";
        const char* exec_helper = "/usr/lib/cups/daemon/cups-exec";
        if (access(cupsd, X_OK) != 0) return "cupsd is not installed";
        if (access(exec_helper, X_OK) != 0) return "cups-exec is not installed";
        std::string tmpl = (fs::temp_directory_path() / "korvcups-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) return "no temporary folder";
        m_dir = tmpl;
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        for (const char* d : {"root", "spool", "cache", "state", "tmp", "log", "out", "bin",
                              "bin/backend", "bin/filter", "bin/daemon"}) {
            fs::create_directories(m_dir / d);
        }
        fs::permissions(m_dir / "tmp", fs::perms::all | fs::perms::sticky_bit);
        fs::permissions(m_dir / "out", fs::perms::all);
        fs::create_symlink(exec_helper, m_dir / "bin/daemon/cups-exec");
        // The system's filters and the PDF printer's backend, for queues with a driver;
        // the raw test queues need none of them.
        std::error_code ec;
        for (const auto& f : fs::directory_iterator("/usr/lib/cups/filter", ec))
            fs::create_symlink(f.path(), m_dir / "bin/filter" / f.path().filename(), ec);
        if (fs::exists(kPdfBackend, ec))
            fs::create_symlink(kPdfBackend, m_dir / "bin/backend/cups-pdf", ec);
        const fs::path backend = m_dir / "bin/backend/korvout";
        write_file(backend,
                   "#!/bin/sh\n"
                   "if [ $# -eq 0 ]; then echo 'direct korvout \"Unknown\" \"test output\"'; "
                   "exit 0; fi\n"
                   "path=${DEVICE_URI#korvout:}\n"
                   "if [ -n \"$6\" ]; then cat \"$6\" >> \"$path\"; else cat >> \"$path\"; fi\n"
                   // The job's title, as the scheduler hands it to every backend (a PDF
                   // printer names its file after it).
                   "printf '%s\\n' \"$3\" >> \"$path.titles\"\n"
                   // And the kind of document the job was sent as.
                   "printf '%s\\n' \"$CONTENT_TYPE\" >> \"$path.types\"\n");
        // Owned by root and private: cupsd then runs it as root.
        fs::permissions(backend, fs::perms::owner_all);
        m_socket = (m_dir / "cups.sock").string();
        const std::string d = m_dir.string();
        write_file(m_dir / "root/cups-files.conf",
                   "ServerRoot " + d + "/root\nServerBin " + d + "/bin\nRequestRoot " + d +
                       "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                       "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                       "/log/access_log\nPageLog " + d + "/log/page_log\nSystemGroup root\n");
        write_file(m_dir / "root/cupsd.conf",
                   "Listen " + m_socket +
                       "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                       "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                       "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                       "</Policy>\n");
        m_pid = fork();
        if (m_pid < 0) return "fork failed";
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test
            std::string log = d + "/log/stdout";
            FILE* f = std::freopen(log.c_str(), "w", stdout);
            (void)f;
            dup2(fileno(stdout), fileno(stderr));
            std::string c = d + "/root/cupsd.conf", s = d + "/root/cups-files.conf";
            execl(cupsd, "cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), nullptr);
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (run("lpstat -r | grep -q 'scheduler is running'")) return {};
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return "cupsd ended at once: " + read_file(m_dir / "log/stdout") +
                       read_file(m_dir / "log/error_log");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "cupsd did not answer";
    }

    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (!m_dir.empty()) {
            std::error_code ec;
            fs::remove_all(m_dir, ec);
            m_dir.clear();
        }
    }

    // Runs a CUPS client command against this server; true when it succeeded.
    bool run(const std::string& command) const {
        std::string cmd = "CUPS_SERVER='" + m_socket + "' PATH=/usr/sbin:/usr/bin:/bin:$PATH " +
                          command + " >>'" + (m_dir / "log/commands").string() + "' 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // A queue printing to out/<name>.prn.
    bool add_queue(const std::string& name) const {
        return run("lpadmin -p " + name + " -v korvout:" + out(name).string() + " -E");
    }
    fs::path out(const std::string& queue) const { return m_dir / "out" / (queue + ".prn"); }

    // Waits (at most 20 s) until the file holds size bytes; returns it then. The backend
    // writes the output first, then the job's title, then its kind, each when it gets to it.
    static std::string wait_file(const fs::path& file, std::size_t size) {
        for (int i = 0; i < 400; ++i) {
            std::error_code ec;
            if (fs::exists(file) && fs::file_size(file, ec) >= size) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return read_file(file);
    }
    std::string wait_output(const std::string& queue, std::size_t size) const {
        return wait_file(out(queue), size);
    }

    const std::string& socket() const { return m_socket; }
    // What the server said, for a failure's report.
    std::string error_log() const { return read_file(m_dir / "log/error_log"); }
    // An empty folder of the server's temporary tree, removed with it.
    fs::path scratch(const std::string& name) const {
        fs::create_directories(m_dir / "scratch" / name);
        return m_dir / "scratch" / name;
    }

  private:
    fs::path m_dir;
    std::string m_socket;
    pid_t m_pid = -1;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        m_had = std::getenv(name) != nullptr;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

const std::string kStream =
    "KORVANEX Master Library  Symbol List    \r\n"
    "Lib No. Library Name  Unit No. Unit Name\r\n"
    "=====================================================\r\n"
    "     1 74LS00               7 DIP14     \r\n"
    "     2 TESTPOINT           -1 --------------\r\n"
    "     \r\n"
    "     TOTAL      2   SYMBOLS\r\n"
    "\f";

struct Printing : ListingRig {
    int frames = 0;
    int saved_areas = 0;
    Printing() {
        unit(7, "DIP14", 14);
        entry("74LS00", 7);
        entry("TESTPOINT", -1);
    }
    // The library listing on the port; an error frame is answered with a key.
    void list(PrinterPort& port) {
        p.set_printer(&port);
        if (p.script_done()) {
            p.call([this] {
                 ++frames;
                 saved_areas = sys.planes.saves_pushed;
             }).chr(' ');
        }
        sys.listings.print_library_list();
        EXPECT_EQ(sys.planes.plane, before);
    }
};

class CupsPrinter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_cups = new PrivateCups;
        s_skip = s_cups->start();
        if (s_skip.empty() && !(s_cups->add_queue("korvtest") && s_cups->add_queue("closed") &&
                                s_cups->run("cupsreject closed"))) {
            s_skip = "the private cupsd refused the test queues";
        }
        if (s_skip.empty()) {
            // The server itself must be able to print before our port is judged by it.
            s_cups->run("sh -c 'printf ping | lp -d korvtest'");
            if (s_cups->wait_output("korvtest", 4) != "ping") {
                s_skip = "the private cupsd does not print through its test backend";
            }
            fs::remove(s_cups->out("korvtest"));
            fs::remove(s_cups->out("korvtest").string() + ".types");
        }
    }
    static void TearDownTestSuite() {
        delete s_cups;
        s_cups = nullptr;
    }
    void SetUp() override {
        if (!s_skip.empty()) GTEST_SKIP() << "no CUPS test server: " << s_skip;
    }
    static PrivateCups* s_cups;
    static std::string s_skip;
};
PrivateCups* CupsPrinter::s_cups = nullptr;
std::string CupsPrinter::s_skip;

TEST_F(CupsPrinter, TheListingReachesTheQueueByteForByte) {
    CupsPrinterPort port("korvtest", s_cups->socket());
    Printing r;
    r.list(port);
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(s_cups->wait_output("korvtest", kStream.size()), kStream);
    EXPECT_EQ(PrivateCups::wait_file(s_cups->out("korvtest").string() + ".types", 11),
              "text/plain\n");
}

// Each listing is its own job under its own name, so a PDF printer keeps both files.
TEST_F(CupsPrinter, EachListingReachesTheSchedulerUnderItsOwnJobName) {
    ASSERT_TRUE(s_cups->add_queue("named"));
    CupsPrinterPort port("named", s_cups->socket());
    Printing r;
    r.p.set_printer(&port);
    r.sys.listings.print_library_list();
    r.sys.listings.print_unit_list();
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(s_cups->wait_output("named", kStream.size()).substr(0, kStream.size()), kStream);
    EXPECT_EQ(PrivateCups::wait_file(s_cups->out("named").string() + ".titles", 47),
              "KORVANEX library listing\nKORVANEX unit listing\n");
}

// Through the PDF printer itself: it names each job's file after the job, so the two
// listings printed one after the other are two files.
TEST_F(CupsPrinter, APdfPrinterKeepsBothListings) {
    if (access(kPdfBackend, X_OK) != 0 || access(kPdfDriver, R_OK) != 0)
        GTEST_SKIP() << "cups-pdf is not installed (printer-driver-cups-pdf)";
    // cups-pdf reads the settings of the device cups-pdf:/NAME from
    // /etc/cups/cups-pdf-NAME.conf: a device of this run only, whose files go to the
    // server's temporary tree, named after the job's title alone.
    const std::string queue = "korvpdf" + std::to_string(getpid());
    const fs::path conf = fs::path("/etc/cups") / ("cups-pdf-" + queue + ".conf");
    const fs::path out = s_cups->scratch("pdf");
    fs::permissions(out, fs::perms::all);
    {
        std::ofstream f(conf);
        if (!f) GTEST_SKIP() << "cannot write " << conf << " (cups-pdf's settings)";
        f << "Label 0\nTitlePref 1\nUserUMask 0000\nOut " << out.string() << "\nAnonDirName "
          << out.string() << "\nLog " << s_cups->scratch("pdflog").string() << "\n";
    }
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } remove_conf{conf};
    ASSERT_TRUE(s_cups->run("lpadmin -p " + queue + " -v cups-pdf:/" + queue + " -P " + kPdfDriver +
                            " -E"));

    CupsPrinterPort port(queue, s_cups->socket());
    Printing r;
    r.p.set_printer(&port);
    r.sys.listings.print_library_list();
    r.sys.listings.print_unit_list();
    EXPECT_EQ(r.frames, 0);
    // cups-pdf names the file after the job's title (blanks made _), then adds its own
    // tail (the job number here); so each file begins with its listing's job name.
    const auto pdfs = [&] {
        std::map<std::string, std::string> found;  // prefix -> contents of a whole PDF
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec)) {
            const std::string name = e.path().filename().string();
            const std::string bytes = read_file(e.path());
            if (name.ends_with(".pdf") && bytes.starts_with("%PDF-") &&
                bytes.find("%%EOF") != std::string::npos) {
                for (const char* prefix : {"KORVANEX_library_listing", "KORVANEX_unit_listing"})
                    if (name.starts_with(prefix)) found[prefix] = name;
            }
        }
        return found;
    };
    std::map<std::string, std::string> got;
    for (int i = 0; i < 1200 && (got = pdfs()).size() < 2; ++i)  // ghostscript takes a moment
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(got.size(), 2u) << "the PDF files of both listings: "
                              << (got.empty() ? "none" : got.begin()->second) << "\n"
                              << s_cups->error_log();
}

TEST_F(CupsPrinter, TheQueueIsLpdestOrPrinterOrTheDesktopDefault) {
    // Queues of this test only, so each output holds just the jobs sent here.
    ASSERT_TRUE(s_cups->add_queue("viadest") && s_cups->add_queue("viaprinter") &&
                s_cups->add_queue("vialpoptions") && s_cups->add_queue("bydefault") &&
                s_cups->run("lpadmin -d bydefault"));
    const fs::path home = s_cups->scratch("home");
    const fs::path serverroot = s_cups->scratch("clientroot");
    ScopedEnv server("CUPS_SERVER", s_cups->socket().c_str());
    ScopedEnv home_env("HOME", home.c_str());
    ScopedEnv root_env("CUPS_SERVERROOT", serverroot.c_str());
    struct Case {
        const char* lpdest;
        const char* printer;
        const char* user_lpoptions;  // the operator's ~/.cups/lpoptions, if any
        const char* queue;
    };
    const Case cases[] = {
        {"viadest", "viaprinter", "Default vialpoptions\n", "viadest"},
        {nullptr, "viaprinter", "Default vialpoptions\n", "viaprinter"},
        {nullptr, nullptr, "Dest viadest copies=2\nDefault vialpoptions/draft sides=one\n",
         "vialpoptions"},
        {nullptr, nullptr, nullptr, "bydefault"},
        {nullptr, "lp", nullptr, "bydefault"},
    };
    std::map<std::string, std::string> want;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        fs::remove_all(home / ".cups");
        if (c.user_lpoptions != nullptr) {
            fs::create_directories(home / ".cups");
            write_file(home / ".cups/lpoptions", c.user_lpoptions);
        }
        auto port = make_printer_port(nullptr, c.lpdest, c.printer);
        Printing r;
        r.list(*port);
        EXPECT_EQ(r.frames, 0);
        want[c.queue] += kStream;
        EXPECT_EQ(s_cups->wait_output(c.queue, want[c.queue].size()), want[c.queue]);
    }
}

TEST_F(CupsPrinter, ADestinationThatCannotTakeJobsIsAPrinterThatIsOff) {
    struct Case {
        const char* what;
        const char* queue;
        std::string server;
    };
    const Case cases[] = {
        {"a queue that rejects jobs", "closed", s_cups->socket()},
        {"a queue that does not exist", "nosuch", s_cups->socket()},
        {"no print server", "korvtest", s_cups->socket() + ".gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CupsPrinterPort port(c.queue, c.server);
        Printing r;
        r.list(port);
        EXPECT_EQ(r.frames, 1);
        EXPECT_EQ(r.saved_areas, 1) << "at the first byte, before the notice";
    }
    EXPECT_FALSE(fs::exists(s_cups->out("closed"))) << "nothing reached the rejecting queue";
}

// A listening socket on the loopback that never answers: a print server that hangs.
class SilentServer {
  public:
    SilentServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            listen(m_fd, 4) == 0 && getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            m_address = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
        }
    }
    ~SilentServer() {
        if (m_fd >= 0) close(m_fd);
    }
    const std::string& address() const { return m_address; }

  private:
    int m_fd = -1;
    std::string m_address;
};

// Needs no scheduler: the port meets a server that hangs.
TEST(CupsPort, AServerThatDoesNotAnswerIsAPrinterThatIsOff) {
    SilentServer silent;
    ASSERT_FALSE(silent.address().empty());
    CupsPrinterPort port("korvtest", silent.address());
    Printing r;
    r.list(port);
    EXPECT_EQ(r.frames, 1) << "the port gave up on the server instead of waiting on";
    EXPECT_EQ(r.saved_areas, 1);
}

TEST_F(CupsPrinter, AJobRefusedAtTheHandOverIsReportedAndTheNextJobAsksAgain) {
    ASSERT_TRUE(s_cups->add_queue("flaky"));
    CupsPrinterPort port("flaky", s_cups->socket());
    ASSERT_TRUE(port.ready());
    port.put('A');
    ASSERT_TRUE(s_cups->run("cupsreject flaky"));
    EXPECT_TRUE(port.ready()) << "readiness is decided once per job";
    port.put('B');
    EXPECT_FALSE(port.end_job()) << "the queue refused the job: not printed";
    EXPECT_FALSE(port.ready()) << "the next job asks the server again";
    EXPECT_TRUE(port.end_job()) << "nothing was taken, nothing lost";

    ASSERT_TRUE(s_cups->run("cupsaccept flaky"));
    ASSERT_TRUE(port.ready());
    port.put('C');
    EXPECT_TRUE(port.end_job());
    EXPECT_EQ(s_cups->wait_output("flaky", 1), "C");
}

TEST_F(CupsPrinter, AServerThatGoesAwayLosesTheJobAndSaysSo) {
    PrivateCups own;
    std::string why = own.start();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(own.add_queue("korvtest"));
    CupsPrinterPort port("korvtest", own.socket());
    ASSERT_TRUE(port.ready());
    for (char c : kStream) port.put(static_cast<uint8_t>(c));
    own.stop();
    EXPECT_FALSE(port.end_job());
    EXPECT_FALSE(port.ready());
}

// korvlib catalogue --print: the PDF reaches the queue the listings would print on,
// whole, as a PDF job under the catalogue's name.
TEST_F(CupsPrinter, TheCatalogueReachesTheQueueAsOnePdfJob) {
    ASSERT_TRUE(s_cups->add_queue("catalogue"));
    ScopedEnv server("CUPS_SERVER", s_cups->socket().c_str());
    ScopedEnv queue("LPDEST", "catalogue");
    ScopedEnv choice("KORVANEX_PRINTER", "");
    std::ostringstream out, err;
    const Command cmd = parse_command_line(
        {"catalogue", std::string(KORV_SOURCE_DIR) + "/examples/demo", "--print"});
    ASSERT_EQ(run_command(cmd, out, err), 0) << err.str();
    // The same bytes the command writes to a file.
    std::ostringstream pdf, pdf_err;
    ASSERT_EQ(run_command(
                  parse_command_line({"catalogue", std::string(KORV_SOURCE_DIR) + "/examples/demo",
                                      "--format", "pdf", "-o", "-"}),
                  pdf, pdf_err),
              0);
    const std::string printed = s_cups->wait_output("catalogue", pdf.str().size());
    EXPECT_EQ(printed.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(printed, pdf.str());
    EXPECT_EQ(PrivateCups::wait_file(s_cups->out("catalogue").string() + ".titles", 24),
              "KORVANEX unit catalogue\n");
    EXPECT_EQ(PrivateCups::wait_file(s_cups->out("catalogue").string() + ".types", 16),
              "application/pdf\n");
}

}  // namespace
}  // namespace korv

#else

TEST(CupsPrinter, NeedsLibcups) {
    GTEST_SKIP() << "built without libcups: no CUPS printer path";
}

#endif
