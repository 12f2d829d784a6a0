<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="vorn_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="vorn_disconnected">
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message id="vorn_synch">
        <source>Synchronizing…</source>
        <translation>Synchronizing…</translation>
    </message>
    <message id="vorn_resetting">
        <source>Resetting…</source>
        <translation>Resetting…</translation>
    </message>
    <message id="button_vorn_start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="button_vorn_stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="menu_status_start">
        <source>Start Recording…</source>
        <translation>Start Recording…</translation>
    </message>
    <message id="menu_status_stop">
        <source>Stop Recording</source>
        <translation>Stop Recording</translation>
    </message>
    <message id="menu_status_pause">
        <source>Pause Recording</source>
        <translation>Pause Recording</translation>
    </message>
    <message id="menu_status_resume">
        <source>Resume Recording</source>
        <translation>Resume Recording</translation>
    </message>
    <message id="file_recording">
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message id="file_paused">
        <source>Recording paused</source>
        <translation>Recording paused</translation>
    </message>
    <message id="file_not_recording">
        <source>Not recording</source>
        <translation>Not recording</translation>
    </message>
    <message id="file_write_error">
        <source>Cannot write the recording file</source>
        <translation>Cannot write the recording file</translation>
    </message>
    <message id="mini_label_TC">
        <source>Temp °C</source>
        <translation>Temp °C</translation>
    </message>
    <message id="mini_label_TF">
        <source>Temp °F</source>
        <translation>Temp °F</translation>
    </message>
    <message id="mini_label_DC">
        <source>Dew Pt °C</source>
        <translation>Dew Pt °C</translation>
    </message>
    <message id="mini_label_DF">
        <source>Dew Pt °F</source>
        <translation>Dew Pt °F</translation>
    </message>
    <message id="reset_notice">
        <source>The sensor could not be reset.</source>
        <translation>The sensor could not be reset.</translation>
    </message>
    <message id="reset_msg">
        <source>Reading has stopped. Check that the sensor is plugged in, then start reading again.</source>
        <translation>Reading has stopped. Check that the sensor is plugged in, then start reading again.</translation>
    </message>
    <message id="ok_str">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="cancel_str">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="continue_str">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="pref_stop_alert">
        <source>Stop recording?</source>
        <translation>Stop recording?</translation>
    </message>
    <message id="pref_stop_record">
        <source>The new recorded columns or separators do not fit the file being recorded. Continue stops recording and applies the change; Cancel keeps recording.</source>
        <translation>The new recorded columns or separators do not fit the file being recorded. Continue stops recording and applies the change; Cancel keeps recording.</translation>
    </message>
    <message id="pref_hours">
        <source>%ld h </source>
        <translation>%ld h </translation>
    </message>
    <message id="pref_minutes">
        <source>%ld min </source>
        <translation>%ld min </translation>
    </message>
    <message id="pref_seconds">
        <source>%ld s</source>
        <translation>%ld s</translation>
    </message>
    <message id="save_dialog_default">
        <source>VORN Recording.xls</source>
        <translation>VORN Recording.xls</translation>
    </message>
    <message id="save_dialog_save_as">
        <source>Save As:</source>
        <translation>Save As:</translation>
    </message>
    <message id="save_dialog_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="save_dialog_title">
        <source>Choose the file to record the readings in.</source>
        <translation>Choose the file to record the readings in.</translation>
    </message>
    <message id="alarm_email_sub">
        <source>VORN sensor alarm</source>
        <translation>VORN sensor alarm</translation>
    </message>
    <message id="alarm_email_msg">
        <source>The sensor %@ raised an alarm at %@.
</source>
        <translation>The sensor %@ raised an alarm at %@.
</translation>
    </message>
    <message id="alarm_email_disconnect">
        <source>The sensor was disconnected.
</source>
        <translation>The sensor was disconnected.
</translation>
    </message>
    <message id="rh_email_hitemp">
        <source>Relative humidity %1.2f%% is above the limit of %1.2f%%.
</source>
        <translation>Relative humidity %1.2f%% is above the limit of %1.2f%%.
</translation>
    </message>
    <message id="rh_email_lotemp">
        <source>Relative humidity %1.2f%% is below the limit of %1.2f%%.
</source>
        <translation>Relative humidity %1.2f%% is below the limit of %1.2f%%.
</translation>
    </message>
    <message id="alert_email_hitemp">
        <source>Temperature %1.2f° is above the limit of %1.2f°.
</source>
        <translation>Temperature %1.2f° is above the limit of %1.2f°.
</translation>
    </message>
    <message id="alert_email_lotemp">
        <source>Temperature %1.2f° is below the limit of %1.2f°.
</source>
        <translation>Temperature %1.2f° is below the limit of %1.2f°.
</translation>
    </message>
    <message id="dewpt_email_hitemp">
        <source>Dew point %1.2f° is above the limit of %1.2f°.
</source>
        <translation>Dew point %1.2f° is above the limit of %1.2f°.
</translation>
    </message>
    <message id="dewpt_email_lotemp">
        <source>Dew point %1.2f° is below the limit of %1.2f°.
</source>
        <translation>Dew point %1.2f° is below the limit of %1.2f°.
</translation>
    </message>
    <message id="close_str">
        <source>Close Plot</source>
        <translation>Close Plot</translation>
    </message>
    <message id="export_str">
        <source>Export Plot…</source>
        <translation>Export Plot…</translation>
    </message>
    <message id="close_str2">
        <source>Close “%@”</source>
        <translation>Close “%@”</translation>
    </message>
    <message id="export_str2">
        <source>Export “%@”…</source>
        <translation>Export “%@”…</translation>
    </message>
</context>
</TS>
