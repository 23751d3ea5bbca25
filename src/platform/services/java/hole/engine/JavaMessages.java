package hole.engine;

/**
 * How Java plugins talk back to the game: a message for a named receiver on the C++ side, the way
 * an Android plugin sends its events. The engine binds the native method when it starts or joins
 * the Java VM; messages may be sent from any thread and reach their receiver on the game's main
 * thread, in the order they were sent.
 */
public final class JavaMessages {
    private JavaMessages() {}

    /** Queues {@code message} for {@code method} of the receiver named {@code receiver}. */
    public static native void SendMessage(String receiver, String method, String message);
}
