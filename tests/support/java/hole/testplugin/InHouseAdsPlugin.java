package hole.testplugin;

import hole.engine.JavaMessages;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the publisher's ads plugin in the JVM tests: it takes the plugin's static calls,
 * records each one ("SetAdsId\nthe-id", method name and arguments joined by newlines), throws when
 * a test asks it to, and sends event texts back to the game through the engine's messenger.
 */
public final class InHouseAdsPlugin {
    private static final List<String> calls = new ArrayList<>();
    private static String failing = "";

    private InHouseAdsPlugin() {}

    // --- The plugin's calls ------------------------------------------------------------------

    public static void SetAdsId(String adsId) {
        record("SetAdsId", adsId);
    }

    public static void InitialAds(String secretKey) {
        record("InitialAds", secretKey);
    }

    public static int ActiveVorlix(String params) {
        record("ActiveVorlix", params);
        return 1;
    }

    public static void ShowIntertitialAds() {
        record("ShowIntertitialAds");
    }

    public static void ShowRewardAds() {
        record("ShowRewardAds");
    }

    public static void ShowBannerAds() {
        record("ShowBannerAds");
    }

    public static void SetCurrentBundleId(String bundleId) {
        record("SetCurrentBundleId", bundleId);
    }

    public static void SetCurrentAppName(String appName) {
        record("SetCurrentAppName", appName);
    }

    public static void SetCurrentVersion(String version) {
        record("SetCurrentVersion", version);
    }

    // --- Test controls -----------------------------------------------------------------------

    /** Forgets the recorded calls and any failure asked for. */
    public static synchronized void Reset() {
        calls.clear();
        failing = "";
    }

    /** The next call of {@code method} throws an IllegalStateException. */
    public static synchronized void FailNext(String method) {
        failing = method;
    }

    public static synchronized int CallCount() {
        return calls.size();
    }

    /** Sends every recorded call, oldest first, as a message "Call" to {@code receiver}. */
    public static synchronized void ReportCalls(String receiver) {
        for (String call : calls) JavaMessages.SendMessage(receiver, "Call", call);
    }

    /** Sends {@code text} to {@code method} of {@code receiver}, from the calling thread. */
    public static void SendEvent(String receiver, String method, String text) {
        JavaMessages.SendMessage(receiver, method, text);
    }

    /** Sends {@code text} from a thread of the plugin's own, as a real plugin reports its events. */
    public static void SendEventFromThread(String receiver, String method, String text) {
        Thread sender = new Thread(() -> JavaMessages.SendMessage(receiver, method, text), "ads-plugin-events");
        sender.setDaemon(true);
        sender.start();
    }

    /**
     * Keeps sending {@code text} from a thread of its own until the process ends, as a plugin may
     * still report while the game exits.
     */
    public static void SendEventsUntilExit(String receiver, String method, String text) {
        Thread sender = new Thread(() -> {
            while (true) {
                JavaMessages.SendMessage(receiver, method, text);
                Thread.yield();
            }
        }, "ads-plugin-events");
        sender.setDaemon(true);
        sender.start();
    }

    private static synchronized void record(String method, String... args) {
        StringBuilder call = new StringBuilder(method);
        for (String arg : args) call.append('\n').append(arg);
        calls.add(call.toString());
        if (failing.equals(method)) {
            failing = "";
            throw new IllegalStateException(method + " failed on request");
        }
    }
}
