/*
 * Makes real HTTPS requests through the shared client to a TLS server running inside the test
 * process, and checks when its certificate is accepted. Fixture setup writes a new self-signed
 * certificate, loads it into the server and starts listening on a second thread; a test then
 * adjusts the client's trust, fetches a page while stepping the runtime, and inspects the outcome.
 * The client outlives a single test, so teardown aborts its requests and sets its trust again
 * before the server thread is joined.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/runtime/Runtime.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::net::HttpClient;
using platform::net::HttpRequest;

// The callback must return 1 for success, as OpenSSL's PEM writers do. The file is closed even
// when writing failed, and the result of fclose counts too, since buffered data may reach the disk
// only then.
bool WritePem(const fs::path& path, const std::function<int(FILE*)>& write) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    const bool ok = write(out) == 1;
    return std::fclose(out) == 0 && ok;
}

// A self-signed certificate for the address 127.0.0.1 (its common name and its subject alternative
// name), valid for an hour, written as cert.pem and key.pem into `folder`.
void WriteSelfSignedCertificate(const fs::path& folder) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    ASSERT_NE(key, nullptr);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    X509* cert = certificate.get();
    // The version field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Subject and issuer are the same name, and the key that signs below is the one the
    // certificate carries: that makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        ASSERT_NE(extension, nullptr);
        X509_add_ext(cert, extension, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers the fields and extensions set above. The
    // call returns the signature's length, hence the check for more than zero.
    ASSERT_GT(X509_sign(cert, key.get(), EVP_sha256()), 0);
    ASSERT_TRUE(WritePem(folder / "cert.pem", [&](FILE* out) { return PEM_write_X509(out, cert); }));
    ASSERT_TRUE(WritePem(folder / "key.pem", [&](FILE* out) {
        return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }));
}

// An HTTPS server on 127.0.0.1 with a fresh self-signed certificate, answering "/hello".
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT inside the helper only leaves the helper; this wrapper makes its failure end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(WriteSelfSignedCertificate(folder));
        server = std::make_unique<httplib::SSLServer>((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
        ASSERT_TRUE(server->is_valid());
        server->set_keep_alive_max_count(1);
        server->Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("secret", "text/plain");
        });
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        ASSERT_TRUE(nettest::WaitUntilRunning(*server)) << "the HTTPS server did not start within 10 s";
    }
    // Googletest runs this even when SetUp failed halfway, so the server may still be null and the
    // thread not started.
    void TearDown() override {
        HttpClient::Shared().AbortAll();
        HttpClient::Shared().SetTrustedCertificates("");
        if (server) server->stop();
        if (thread.joinable()) thread.join();
    }
    // The host goes into the URL and is the name the certificate has to match; the port stays the
    // same. The request is returned even if the frame cap ran out, with the failure already
    // recorded.
    std::shared_ptr<HttpRequest> Fetch(const std::string& host) {
        auto request = HttpRequest::Get("https://" + host + ":" + std::to_string(port) + "/hello");
        request->Send();
        EXPECT_TRUE(nettest::FrameLoop(runtime, [&] { return request->isDone(); })) << "no outcome from " << host;
        return request;
    }

    testsupport::TempFolder folder{"net-tls"};
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    int served = 0;
    platform::Runtime runtime;
};

// The address matches the certificate here, so missing trust is the one reason to refuse. A count
// of zero shows that the request never got to the handler.
TEST_F(HttpsTest, AnUntrustedCertificateIsRefused) {
    auto request = Fetch("127.0.0.1");
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(served, 0);
}

TEST_F(HttpsTest, ATrustedCertificateForTheAddressIsAnswered) {
    HttpClient::Shared().SetTrustedCertificates((folder / "cert.pem").string());
    auto request = Fetch("127.0.0.1");
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "secret");
    EXPECT_EQ(served, 1);
}

TEST_F(HttpsTest, ATrustedCertificateForAnotherNameIsRefused) {
    HttpClient::Shared().SetTrustedCertificates((folder / "cert.pem").string());
    auto request = Fetch("localhost");
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(served, 0);
}

}  // namespace
