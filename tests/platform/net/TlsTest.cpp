#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/runtime/Runtime.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files into `folder`.
void WriteSelfSignedCertificate(const std::filesystem::path& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    ASSERT_GT(X509_sign(certificate, key, EVP_sha256()), 0);
    FILE* out = std::fopen((folder / "cert.pem").c_str(), "w");
    PEM_write_X509(out, certificate);
    std::fclose(out);
    out = std::fopen((folder / "key.pem").c_str(), "w");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

TEST(HttpsTest, AnUntrustedCertificateIsRefused) {
    std::string pattern = (std::filesystem::temp_directory_path() / "net-tls-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    WriteSelfSignedCertificate(folder);

    httplib::SSLServer server((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_max_count(1);
    int served = 0;
    server.Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    {
        platform::Runtime runtime;
        auto request = platform::net::HttpRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/hello");
        request->Send();
        EXPECT_TRUE(nettest::FrameLoop(runtime, [&] { return request->isDone(); }));
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), "");
        platform::net::HttpClient::Shared().AbortAll();
    }
    server.stop();
    thread.join();
    EXPECT_EQ(served, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
